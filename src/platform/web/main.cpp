// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The program in a web page. It runs as in the window, with its inputs kept
// in the browser's localStorage; when the exit key has saved them, the page
// says that the program has ended and starts it again on a key press. A run
// played from a script in the address keeps nothing: its exit ends it
// without saving, and the page says so. A run from a design in the address
// (#design=fo,fx,R1,R2,Q1) starts from those inputs and keeps what its exit
// key saves. A new #keys= or #design= in the address starts the program
// again from it.
#include "base/DecimalText.h"
#include "core/App.h"
#include "platform/keyscript/KeyScript.h"
#include "platform/web/LocalStorage.h"
#include "platform/web/WebPlatform.h"

#include <emscripten.h>
#include <string>
#include <utility>

namespace {

using namespace vorb;

// clang-format off
EM_JS(int, pageTextSize, (const char* which), {
    return lengthBytesUTF8(Module.vorbPage[UTF8ToString(which)]()) + 1;
});
EM_JS(void, copyPageText, (const char* which, char* text, int size), {
    stringToUTF8(Module.vorbPage[UTF8ToString(which)](), text, size);
});
EM_JS(void, tellPage, (const char* what, const char* detail), {
    Module.vorbPage.tell(UTF8ToString(what), UTF8ToString(detail));
});
// clang-format on

// What the page's function `which` returns (the address's key script or design).
std::string pageText(const char* which) {
    std::string text(static_cast<std::size_t>(pageTextSize(which)), '\0');
    copyPageText(which, text.data(), static_cast<int>(text.size()));
    text.resize(text.size() - 1);
    return text;
}

// The key script of the page's address (#keys=...), if any; a faulty one is
// reported on the page and nothing of it is played.
KeyScript scriptOfAddress() {
    try {
        return parseKeyScript(pageText("keyScript"));
    } catch (const KeyScriptError& error) {
        // The error's text names its line itself.
        std::string said = "the key script in the address: ";
        said += error.what();
        tellPage("script", said.c_str());
        return {};
    }
}

// The running program's state, for the page's analysis panel.
const ProgramState* running = nullptr;
std::string inputsText;

} // namespace

// The inputs as the program holds them: fo fx R1 R2 Q1 and 1 in min-Q mode,
// else 0; each the shortest text that reads back as the same float. Empty
// before the program has started.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vorbInputs() {
    inputsText.clear();
    if (!running) return inputsText.c_str();
    const Inputs& in = running->inputs;
    for (float value : {in.fo, in.fx, in.R1, in.R2, in.Q1}) {
        char text[32];
        const auto end = toChars(text, text + sizeof text, value).ptr;
        inputsText.append(text, end);
        inputsText += ' ';
    }
    inputsText += running->minQMode ? '1' : '0';
    return inputsText.c_str();
}

int main() {
    // The inputs are kept in localStorage under the saved record's own name.
    LocalStorage storage;
    for (;;) {
        try {
            KeyScript script = scriptOfAddress();
            // After the first run's exit has saved, the program starts from what it saved.
            std::string design = pageText("design");
            for (;;) {
                const bool scripted = !script.empty();
                UnkeptRecords unkept(storage);
                DesignRecords shared(storage, design);
                RecordStore& records = scripted         ? static_cast<RecordStore&>(unkept)
                                       : design.empty() ? static_cast<RecordStore&>(storage)
                                                        : shared;
                StoredRecordFiles files(records);
                AppOptions options;
                options.fileOperations = files;
                WebPlatform platform(std::exchange(script, {}));
                App app(platform, options);
                running = &app.state;
                tellPage("running", "");
                app.startUp();
                // The last screen stays on the page beneath the notice.
                platform.present(app.device().screen());
                tellPage("ended", scripted ? "unsaved" : "");
                running = nullptr;
                design.clear();
                platform.waitForAnyKeyPress();
            }
        } catch (const AddressChanged&) {
            running = nullptr;
        }
    }
}
