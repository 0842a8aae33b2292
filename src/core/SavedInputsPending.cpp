// Placeholder until the saved-inputs file lands; removed with it.
#include "core/RuntimeFailure.h"
#include "core/SavedInputs.h"

namespace vorb {
void loadInputs(const std::filesystem::path&, Inputs&) {
    throw RuntimeFailure("not built");
}
void saveInputs(const std::filesystem::path&, const Inputs&) {}
} // namespace vorb
