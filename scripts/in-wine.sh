#!/usr/bin/env bash
# Runs a command in the Wine environment of scripts/wine-env.sh (the prefix, a display, qemu's
# address space): the way CTest starts every suite that runs under Wine.
set -e
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
exec "$@"
