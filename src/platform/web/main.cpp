// SPDX-FileCopyrightText: 2026 The Vorb developers
// SPDX-License-Identifier: MIT
// The program in a web page. It runs as in the window, with its inputs kept
// in the browser's localStorage; when the exit key has saved them, the page
// says that the program has ended and starts it again on a key press. A run
// played from a script in the address keeps nothing: its exit ends it
// without saving, and the page says so.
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
EM_JS(int, pageScriptSize, (), {
    return lengthBytesUTF8(Module.vorbPage.keyScript()) + 1;
});
EM_JS(void, copyPageScript, (char* text, int size), {
    stringToUTF8(Module.vorbPage.keyScript(), text, size);
});
EM_JS(void, tellPage, (const char* what, const char* detail), {
    Module.vorbPage.tell(UTF8ToString(what), UTF8ToString(detail));
});
// clang-format on

// The key script of the page's address (#keys=...), if any; a faulty one is
// reported on the page and nothing of it is played.
KeyScript scriptOfAddress() {
    std::string text(static_cast<std::size_t>(pageScriptSize()), '\0');
    copyPageScript(text.data(), static_cast<int>(text.size()));
    text.resize(text.size() - 1);
    try {
        return parseKeyScript(text);
    } catch (const KeyScriptError& error) {
        tellPage("script", ("the key script in the address, line " + std::to_string(error.line()) +
                            ": " + error.what())
                               .c_str());
        return {};
    }
}

} // namespace

int main() {
    // The inputs are kept in localStorage under the saved record's own name.
    LocalStorage storage;
    KeyScript script = scriptOfAddress();
    for (;;) {
        const bool scripted = !script.empty();
        UnkeptRecords unkept(storage);
        StoredRecordFiles files(scripted ? static_cast<RecordStore&>(unkept) : storage);
        AppOptions options;
        options.fileOperations = files;
        WebPlatform platform(std::exchange(script, {}));
        App app(platform, options);
        app.startUp();
        // The last screen stays on the page beneath the notice.
        platform.present(app.device().screen());
        tellPage("ended", scripted ? "unsaved" : "");
        platform.waitForAnyKeyPress();
        tellPage("running", "");
    }
}
