#include "process_windows.h"

#include "json_log.h"

#define MAX_WINDOWS 32

typedef struct {
  HWND handle;
  char cls[64]; /* empty when the window was gone before its event arrived */
  int shown;
} TracedWindow;

static TracedWindow windows[MAX_WINDOWS];
static int window_count;
static HWINEVENTHOOK hook;

static TracedWindow *find_or_add(HWND h) {
  for (int i = 0; i < window_count; ++i)
    if (windows[i].handle == h) return &windows[i];
  /* Controls are children of their dialog; a window already gone is kept, its kind unknown. */
  if (IsWindow(h) && GetAncestor(h, GA_PARENT) != GetDesktopWindow()) return NULL;
  if (window_count == MAX_WINDOWS) return NULL;
  TracedWindow *w = &windows[window_count++];
  w->handle = h;
  w->cls[0] = 0;
  w->shown = 0;
  GetClassNameA(h, w->cls, sizeof w->cls);
  return w;
}

static void CALLBACK on_window_event(HWINEVENTHOOK unused, DWORD event, HWND h, LONG object,
                                     LONG child, DWORD thread, DWORD time) {
  if (object != OBJID_WINDOW || child != CHILDID_SELF || !h) return;
  TracedWindow *w = find_or_add(h);
  if (w && IsWindowVisible(h)) w->shown = 1;
}

void NoteWindowShown(HWND h) {
  TracedWindow *w = find_or_add(h);
  if (w) w->shown = 1;
}

void NoteShownWindows(void) {
  for (int i = 0; i < window_count; ++i)
    if (!windows[i].shown && IsWindowVisible(windows[i].handle)) windows[i].shown = 1;
}

void TraceProcessWindows(DWORD pid) {
  window_count = 0;
  /* Out of context: the events are posted to this thread, the program never waits for them. */
  hook = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_CREATE, NULL, on_window_event, pid, 0,
                         WINEVENT_OUTOFCONTEXT);
}

void EndProcessWindowTrace(FILE *log) {
  if (hook) UnhookWinEvent(hook);
  hook = NULL;
  fputc('[', log);
  for (int i = 0; i < window_count; ++i) {
    fprintf(log, "%s{\"class\":", i ? "," : "");
    WriteJsonText(log, windows[i].cls);
    fprintf(log, ",\"shown\":%s}", windows[i].shown ? "true" : "false");
  }
  fputc(']', log);
}
