/* What show_hook.dll, in the program under test, and the watcher agree on. */
#pragma once

/* The class of the watcher's message-only window that takes the notices. */
#define SHOW_NOTICE_CLASS "QeluWatcherShowNotice"
/* Sent with the shown window's handle as wparam. */
#define SHOW_NOTICE_MESSAGE (WM_APP + 1)
/* The watcher answers at once; past this the program goes on unwatched rather than hang. */
#define SHOW_NOTICE_TIMEOUT_MS 120000
