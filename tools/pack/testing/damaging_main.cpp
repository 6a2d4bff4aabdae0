// qelu-pack for the end-to-end tests: the shipped tool's commands, with the hidden option of build
// that makes an installer damaged for a given corrupt-archive code.
#include "tools/pack/command_line.h"
#include "tools/pack/testing/test_damage.h"

int main(int argc, char** argv) {
  return qelu::pack::RunCommandLine(argc, argv, qelu::pack::DamagedInstaller);
}
