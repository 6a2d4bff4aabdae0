// Entry point of qelu.exe; the driver helper fills this in.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  ExitProcess(1);
}
