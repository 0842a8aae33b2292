// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
#include "core/SavedInputs.h"

#include "base/FileFailure.h"
#include "base/FileReplacement.h"
#include "base/SavedRecord.h"
#include "core/NumberText.h"

#include <array>
#include <cmath>
#include <string>

namespace vorb {
namespace {

namespace fs = std::filesystem;

// Converts the five inputs to and from their one-line record, leaving the file access to
// readSavedRecord and replaceFile. The order fo, fx, R1, R2, Q1 is fixed separately in recordText
// and in loadInputs, so both must change together.
std::string recordText(const fs::path& file, const Inputs& inputs) {
    const std::array values{inputs.fo, inputs.fx, inputs.R1, inputs.R2, inputs.Q1};
    std::string record;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Tested before numberText, so that the failure names the file and the value's position.
        if (!std::isfinite(values[i]))
            failOn(file, "value " + std::to_string(i + 1) + " is not a finite number");
        if (i > 0) record += ',';
        record += numberText(values[i]);
    }
    return record + "\r\n";
}

} // namespace

void loadInputs(const fs::path& file, Inputs& inputs, FileOperations& files) {
    const std::array<float, kSavedValues> v = readSavedRecord(file, files);
    inputs = Inputs{.fo = v[0], .fx = v[1], .R1 = v[2], .R2 = v[3], .Q1 = v[4]};
}

void saveInputs(const fs::path& file, const Inputs& inputs, FileOperations& files) {
    // The text is complete before replaceFile starts, so a value that is refused leaves the file
    // untouched.
    replaceFile(file, recordText(file, inputs), files);
}

} // namespace vorb
