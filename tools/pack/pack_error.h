#pragma once
// The one error type of the authoring tool: what went wrong, for the user, and nothing written.
#include <stdexcept>
#include <string>

namespace qelu::pack {

class PackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace qelu::pack
