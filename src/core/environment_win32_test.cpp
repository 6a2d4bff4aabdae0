#include "core/environment_win32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace qelu {
namespace {

// An expansion that answers from a script: the sizes it asks for and the text it writes.
struct ScriptedExpansion {
  std::vector<DWORD> Answers;
  std::vector<DWORD> Offered;
  const char* Text = "";
};
ScriptedExpansion* script = nullptr;

DWORD WINAPI Scripted(LPCSTR, LPSTR out, DWORD size) {
  script->Offered.push_back(size);
  const DWORD answer = script->Answers[script->Offered.size() - 1];
  if (answer != 0 && answer <= size) strcpy(out, script->Text);
  return answer;
}

TEST(ExpandEnvironment, ARefusalOrAGrowingAnswerLeavesNoText) {
  struct Case {
    std::vector<DWORD> Answers;
    bool Ok;
    std::vector<DWORD> Offered;
  };
  const Case cases[] = {
      {{4}, true, {kEnvironmentBuffer}},
      {{0}, false, {kEnvironmentBuffer}},
      {{32000, 4}, true, {kEnvironmentBuffer, 32000}},
      {{32000, 0}, false, {kEnvironmentBuffer, 32000}},
      // The environment changed between the two calls: no third guess, and nothing cut.
      {{32000, 32500}, false, {kEnvironmentBuffer, 32000}},
      // The system's own limit: what reaches it may be cut.
      {{kEnvironmentLimit}, false, {kEnvironmentBuffer}},
      {{32000, kEnvironmentLimit}, false, {kEnvironmentBuffer, 32000}},
      {{0x7FFFFFF0}, false, {kEnvironmentBuffer}},
  };
  for (const Case& c : cases) {
    ScriptedExpansion s{c.Answers, {}, "abc"};
    script = &s;
    String out = "untouched";
    EXPECT_EQ(ExpandEnvironmentWith(Scripted, "%X%", out), c.Ok);
    EXPECT_EQ(out, c.Ok ? "abc" : "untouched");
    EXPECT_EQ(s.Offered, c.Offered);
  }
  script = nullptr;
}

TEST(ExpandEnvironment, TheSystemsOwnVariables) {
  char windir[MAX_PATH] = "";
  ASSERT_GT(GetEnvironmentVariableA("windir", windir, MAX_PATH), 0u);
  String out;
  ASSERT_TRUE(ExpandEnvironment("%WINDIR%\\x;%qelu_unset_name%", out));
  EXPECT_EQ(out, String(windir) + "\\x;%qelu_unset_name%");
}

}  // namespace
}  // namespace qelu
