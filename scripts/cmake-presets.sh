# Sourced by the scripts that build, from the source root: configures and builds a preset of
# CMakePresets.json (build/<preset>), the one way they all do it.
#   qelu_build PRESET [TARGET...]
# QELU_JOBS sets the number of compile jobs (default: one per core).
qelu_jobs=${QELU_JOBS:-$(nproc)}
# Paths below the parent folder hash alike, so checkouts side by side share the compiler cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(cd .. && pwd)}"
# The build folder differs between checkouts too; debug information naming the other checkout's
# folder is a fair price for the hits.
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"

qelu_build() {
  local preset=$1
  shift
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$qelu_jobs" ${1:+--target "$@"}
}
