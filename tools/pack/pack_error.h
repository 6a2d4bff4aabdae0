#pragma once
// The one error type of the authoring tool: what went wrong, for the user, and nothing written.
#include <stdexcept>
#include <string>
#include <utility>

namespace qelu::pack {

class PackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An installer that the stub itself would refuse (no archive, a newer format, a corrupt archive),
// with the words the stub would show.
class InstallerRefused : public PackError {
 public:
  InstallerRefused(const std::string& what, std::string stub_words)
      : PackError(what), StubWords(std::move(stub_words)) {}
  std::string StubWords;
};

}  // namespace qelu::pack
