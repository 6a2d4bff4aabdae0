#include "core/fatal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace qelu {
namespace {

// Writes the text between markers so a death test can check it byte for byte, CR LF included.
void BracketingSink(const char* text) {
  fprintf(stderr, "<<%s>>", text);
  fflush(stderr);
  std::_Exit(1);
}

TEST(FatalDeath, TextReachesTheSinkAndExitCodeIsOne) {
  EXPECT_EXIT(FatalWithText("Error code 1: cannot open"), testing::ExitedWithCode(1),
              "Error code 1: cannot open");
  EXPECT_EXIT(FatalWithFormat("Stack<%s>::pop", "HKEY"), testing::ExitedWithCode(1),
              "Stack<HKEY>::pop");
}

TEST(FatalDeath, InternalErrorNamesTheModuleBaseName) {
  EXPECT_EXIT(
      {
        SetFatalSink(BracketingSink);
        InternalError("C:\\src\\core/containers.cpp", 42);
      },
      testing::ExitedWithCode(1), "<<Internal Fatal Error\r\nModule: containers.cpp\r\nLine: 42>>");
  EXPECT_EXIT(QELU_INTERNAL_ERROR(), testing::ExitedWithCode(1),
              "Module: fatal_test.cpp\r\nLine: [0-9]+");
}

TEST(FatalDeath, SinkThatReturnsStillEndsWithOne) {
  EXPECT_EXIT(
      {
        SetFatalSink([](const char*) {});
        FatalWithText("ignored");
      },
      testing::ExitedWithCode(1), "");
}

TEST(FatalDeath, OutOfMemoryTextAndStackDump) {
  // The whole text goes through a pipe to this process, where its layout is checked exactly.
  EXPECT_EXIT(
      {
        SetFatalSink(BracketingSink);
        OutOfMemory(0x12345678);
      },
      testing::ExitedWithCode(1),
      "<<Out Of Memory\\.  Make sure the hard drive is not full\\.\r\n"
      "Requested size = 305419896 \\(0x12345678\\)\r\n\r\n"
      "Stack contents:"
      "\r11223344 55667788( [0-9A-F]{8}){6}"
      "(\r[0-9A-F]{8}( [0-9A-F]{8}){7}){9}>>");
}

}  // namespace
}  // namespace qelu
