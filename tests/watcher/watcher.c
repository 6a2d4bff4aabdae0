/* Runs a program under test with an exact command line and watches the Wine desktop while it runs:
 * every dialog and message box (class "#32770") is logged with its caption, message text and
 * controls as one JSON object per line, then answered with a button id.
 *
 *   watcher.exe LOG ANSWERS HEXCOMMANDLINE
 *
 * The command line comes hex-encoded so that it reaches CreateProcessA byte for byte, untouched by
 * the quoting rules of the C runtime's argument parsing.
 * ANSWERS is "-" or a comma-separated list, one entry per box in order: a decimal control id posted
 * as WM_COMMAND, optionally preceded by "h" (hold: wait for the file LOG.go<n>, n counting boxes from
 * 0, before answering, so that the caller can take a screenshot). When no entry is left the box gets
 * the first of IDOK, IDYES, IDCANCEL that it has. The last line is {"exit": code}. Wine's +win trace
 * cuts texts at about 300 characters, so the texts are read here in full instead. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#define MAX_SEEN 256

static HWND seen[MAX_SEEN];
static int seen_count;
static int box_count;
static FILE *log_file;
static const char *log_path;
static const char *answers;

static void write_json_text(const char *s) {
  fputc('"', log_file);
  for (const unsigned char *p = (const unsigned char *)s; *p; ++p) {
    if (*p == '"' || *p == '\\') {
      fprintf(log_file, "\\%c", *p);
    } else if (*p < 0x20 || *p >= 0x7F) {
      fprintf(log_file, "\\u%04x", *p); /* ANSI bytes are logged as Latin-1 code points */
    } else {
      fputc(*p, log_file);
    }
  }
  fputc('"', log_file);
}

static char *window_text(HWND h) {
  int n = GetWindowTextLengthA(h);
  char *buf = (char *)calloc((size_t)n + 2, 1);
  if (buf) GetWindowTextA(h, buf, n + 1);
  return buf;
}

static int first_control;
static BOOL CALLBACK log_child(HWND child, LPARAM owner) {
  char cls[64] = "";
  if (GetParent(child) != (HWND)owner) return TRUE;
  GetClassNameA(child, cls, sizeof cls);
  char *text = window_text(child);
  fprintf(log_file, "%s{\"id\":%d,\"class\":", first_control ? "" : ",", GetDlgCtrlID(child));
  write_json_text(cls);
  fprintf(log_file, ",\"text\":");
  write_json_text(text ? text : "");
  fprintf(log_file, ",\"visible\":%s}", IsWindowVisible(child) ? "true" : "false");
  first_control = 0;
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

/* The answer for box number n: its entry of ANSWERS, or 0 when there is none. */
static int scripted_answer(int n, int *hold) {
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

static void handle_box(HWND box) {
  char *caption = window_text(box);
  HWND text_control = GetDlgItem(box, 0xFFFF);
  char *text = text_control ? window_text(text_control) : NULL;
  HWND owner = GetWindow(box, GW_OWNER);
  int hold;
  int answer = scripted_answer(box_count, &hold);
  if (answer == 0) answer = default_answer(box);

  fprintf(log_file, "{\"box\":%d,\"caption\":", box_count);
  write_json_text(caption ? caption : "");
  fprintf(log_file, ",\"text\":");
  write_json_text(text ? text : "");
  fprintf(log_file, ",\"owned\":%s,\"answer\":%d,\"controls\":[", owner ? "true" : "false", answer);
  first_control = 1;
  EnumChildWindows(box, log_child, (LPARAM)box);
  fprintf(log_file, "]}\n");
  fflush(log_file);
  free(caption);
  free(text);
  if (hold) {
    char go[MAX_PATH];
    snprintf(go, sizeof go, "%s.go%d", log_path, box_count);
    while (GetFileAttributesA(go) == INVALID_FILE_ATTRIBUTES) Sleep(50);
  }
  ++box_count;
  PostMessageA(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
}

static BOOL CALLBACK visit(HWND h, LPARAM unused) {
  char cls[16] = "";
  if (!IsWindowVisible(h) || !GetClassNameA(h, cls, sizeof cls) || strcmp(cls, "#32770") != 0)
    return TRUE;
  for (int i = 0; i < seen_count; ++i)
    if (seen[i] == h) return TRUE;
  if (seen_count < MAX_SEEN) seen[seen_count++] = h;
  Sleep(100); /* let the box finish painting its texts */
  handle_box(h);
  return TRUE;
}

/* A handle may be reused by a later box once the earlier one is gone. */
static void forget_dead(void) {
  int kept = 0;
  for (int i = 0; i < seen_count; ++i)
    if (IsWindow(seen[i]) && IsWindowVisible(seen[i])) seen[kept++] = seen[i];
  seen_count = kept;
}

int main(int argc, char **argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: watcher LOG ANSWERS HEXCOMMANDLINE\n");
    return 2;
  }
  log_path = argv[1];
  answers = argv[2];
  log_file = fopen(log_path, "wb");
  if (!log_file) return 2;

  size_t hex_len = strlen(argv[3]);
  char *command = (char *)calloc(hex_len / 2 + 1, 1);
  for (size_t i = 0; i + 1 < hex_len; i += 2) {
    char pair[3] = {argv[3][i], argv[3][i + 1], 0};
    command[i / 2] = (char)strtoul(pair, NULL, 16);
  }
  STARTUPINFOA si;
  ZeroMemory(&si, sizeof si);
  si.cb = sizeof si;
  PROCESS_INFORMATION pi;
  if (!CreateProcessA(NULL, command, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) {
    fprintf(log_file, "{\"error\":%lu}\n", GetLastError());
    fclose(log_file);
    return 3;
  }
  DWORD code = 0;
  do {
    forget_dead();
    EnumWindows(visit, 0);
  } while (WaitForSingleObject(pi.hProcess, 50) == WAIT_TIMEOUT);
  GetExitCodeProcess(pi.hProcess, &code);
  fprintf(log_file, "{\"exit\":%lu}\n", code);
  fclose(log_file);
  return 0;
}
