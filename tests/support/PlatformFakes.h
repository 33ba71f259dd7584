#pragma once

#include "RecordingClipboard.h"
#include "RecordingMessageHost.h"
#include "RecordingUrlOpener.h"
#include "ScriptedDialogHost.h"

#include "shared/bridges/PlatformServices.h"

namespace zorvan::testing {

// The desktop facilities a page uses, all replaced by the recording fakes.
struct PlatformFakes {
    void installInto(PlatformServices& platform) {
        platform.setMessages(&messages);
        platform.setDialogs(&dialogs);
        platform.setClipboard(&clipboard);
        platform.setUrlOpener(&opener);
    }
    // Takes them out again, so nothing points at them once they are gone.
    static void removeFrom(PlatformServices& platform) {
        platform.setMessages(nullptr);
        platform.setDialogs(nullptr);
        platform.setClipboard(nullptr);
        platform.setUrlOpener(nullptr);
    }

    RecordingMessageHost messages;
    ScriptedDialogHost dialogs;
    RecordingClipboard clipboard;
    RecordingUrlOpener opener;
};

} // namespace zorvan::testing
