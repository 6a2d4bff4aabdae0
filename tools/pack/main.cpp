// qelu-pack: makes installers from a JSON manifest, and shows and unpacks existing ones.
#include "tools/pack/command_line.h"

int main(int argc, char** argv) { return qelu::pack::RunCommandLine(argc, argv); }
