#include "boxes.h"

#include <stdlib.h>
#include <string.h>

#include "json_log.h"

/* How long a held box's answer waits for its button to become enabled. */
enum { kEnableWaitMs = 30000 };

static char *window_text(HWND h) {
  int n = GetWindowTextLengthA(h);
  char *buf = (char *)calloc((size_t)n + 2, 1);
  if (buf) GetWindowTextA(h, buf, n + 1);
  return buf;
}

/* An edit control keeps its text to itself: GetWindowTextA from another process gets only what
 * the system stored for the window, which is empty for an edit control, so it is asked.
 * SMTO_BLOCK: no notice of another shown box is taken in the middle of reading this one. */
static char *edit_text(HWND h) {
  DWORD_PTR n = 0;
  if (!SendMessageTimeoutA(h, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 5000, &n)) return NULL;
  char *buf = (char *)calloc((size_t)n + 2, 1);
  DWORD_PTR copied = 0;
  if (buf) SendMessageTimeoutA(h, WM_GETTEXT, n + 1, (LPARAM)buf, SMTO_ABORTIFHUNG | SMTO_BLOCK, 5000,
                                   &copied);
  return buf;
}

typedef struct {
  FILE *log;
  HWND box;
  int first;
} ControlList;

static BOOL CALLBACK log_control(HWND child, LPARAM param) {
  ControlList *list = (ControlList *)param;
  char cls[64] = "";
  if (GetParent(child) != list->box) return TRUE;
  GetClassNameA(child, cls, sizeof cls);
  char *text = _stricmp(cls, "Edit") == 0 ? edit_text(child) : window_text(child);
  fprintf(list->log, "%s{\"id\":%d,\"class\":", list->first ? "" : ",", GetDlgCtrlID(child));
  WriteJsonText(list->log, cls);
  fprintf(list->log, ",\"text\":");
  WriteJsonText(list->log, text ? text : "");
  fprintf(list->log, ",\"visible\":%s}", IsWindowVisible(child) ? "true" : "false");
  list->first = 0;
  free(text);
  return TRUE;
}

static int default_answer(HWND box) {
  static const int ids[] = {IDOK, IDYES, IDCANCEL};
  for (size_t i = 0; i < sizeof ids / sizeof ids[0]; ++i) {
    HWND b = GetDlgItem(box, ids[i]);
    if (b && IsWindowEnabled(b)) return ids[i];
  }
  return IDCANCEL;
}

/* The answer for box number n: its entry of answers, or 0 when there is none. */
static int scripted_answer(const char *answers, int n, int *hold) {
  const char *p = answers;
  *hold = 0;
  if (strcmp(p, "-") == 0) return 0;
  for (int i = 0; i < n; ++i) {
    p = strchr(p, ',');
    if (!p) return 0;
    ++p;
  }
  if (*p == 'h') {
    *hold = 1;
    ++p;
  }
  return atoi(p);
}

/* A dialog becomes visible only after WM_INITDIALOG has set its texts, and every text is read
 * through the box's own thread (WM_GETTEXT), so nothing is read half-set. */
static void handle_box(BoxWatch *watch, HWND box) {
  char *caption = window_text(box);
  HWND text_control = GetDlgItem(box, 0xFFFF);
  char *text = text_control ? window_text(text_control) : NULL;
  HWND owner = GetWindow(box, GW_OWNER);
  int hold;
  int answer = scripted_answer(watch->answers, watch->box_count, &hold);
  if (answer == 0) answer = default_answer(box);
  if (hold) {
    /* On screen before the log tells the caller to take its screenshot: the box's thread paints
     * the box and the window behind it that owns it, and each call returns once it has. Wine paints
     * into a copy of each window and puts that on the screen when the thread next waits for
     * messages; a message sent after one that was answered is taken only from that wait. */
    if (owner) RedrawWindow(owner, NULL, NULL, RDW_UPDATENOW | RDW_ALLCHILDREN);
    RedrawWindow(box, NULL, NULL, RDW_UPDATENOW | RDW_ALLCHILDREN);
    DWORD_PTR ignored;
    SendMessageTimeoutA(box, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &ignored);
    SendMessageTimeoutA(box, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &ignored);
  }

  fprintf(watch->log, "{\"box\":%d,\"caption\":", watch->box_count);
  WriteJsonText(watch->log, caption ? caption : "");
  fprintf(watch->log, ",\"text\":");
  WriteJsonText(watch->log, text ? text : "");
  fprintf(watch->log, ",\"owned\":%s,\"answer\":%d,\"controls\":[", owner ? "true" : "false",
          answer);
  ControlList controls = {watch->log, box, 1};
  EnumChildWindows(box, log_control, (LPARAM)&controls);
  fprintf(watch->log, "]}\n");
  fflush(watch->log);
  free(caption);
  free(text);
  if (hold) {
    char go[MAX_PATH];
    snprintf(go, sizeof go, "%s.go%d", watch->log_path, watch->box_count);
    while (GetFileAttributesA(go) == INVALID_FILE_ATTRIBUTES) Sleep(20);
    /* Keys typed into the box while it was held reach its thread through the X server, and may not
     * have been taken yet: the answer, posted now, would overtake them. A person clicks a button
     * once it can be clicked; so does the watcher, within a bound. */
    HWND button = GetDlgItem(box, answer);
    for (int waited = 0; button && !IsWindowEnabled(button) && waited < kEnableWaitMs; waited += 20)
      Sleep(20);
  }
  ++watch->box_count;
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
}

static int is_box(HWND h) {
  char cls[16] = "";
  return IsWindowVisible(h) && GetClassNameA(h, cls, sizeof cls) && strcmp(cls, "#32770") == 0;
}

static int seen_before(BoxWatch *watch, HWND h) {
  for (int i = 0; i < watch->seen_count; ++i)
    if (watch->seen[i] == h) return 1;
  if (watch->seen_count < MAX_SEEN) watch->seen[watch->seen_count++] = h;
  return 0;
}

static BOOL CALLBACK visit(HWND h, LPARAM param) {
  BoxWatch *watch = (BoxWatch *)param;
  if (is_box(h) && !seen_before(watch, h)) handle_box(watch, h);
  return TRUE;
}

/* A handle may be reused by a later box once the earlier one is gone. */
static void forget_dead(BoxWatch *watch) {
  int kept = 0;
  for (int i = 0; i < watch->seen_count; ++i)
    if (IsWindow(watch->seen[i]) && IsWindowVisible(watch->seen[i]))
      watch->seen[kept++] = watch->seen[i];
  watch->seen_count = kept;
}

void WatchBoxesOnce(BoxWatch *watch) {
  forget_dead(watch);
  EnumWindows(visit, (LPARAM)watch);
}

void WatchShownBox(BoxWatch *watch, HWND box) {
  int hold;
  /* A box held for a screenshot waits for its answer anyway; the next look takes it, outside the
   * program's wait for this notice, so that it can paint itself for the picture. */
  scripted_answer(watch->answers, watch->box_count, &hold);
  if (hold || !is_box(box) || seen_before(watch, box)) return;
  handle_box(watch, box);
}
