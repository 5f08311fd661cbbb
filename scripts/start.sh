#!/usr/bin/env bash
# Installs what is missing, builds, and starts shopdesk on its own data folder
# (data/ beside the checkout, or the folder given as the first argument).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${SHOPDESK_BUILD_DIR:-$root/build-release}"
data="${1:-$root/data}"

"$root/scripts/setup-deps.sh"
SHOPDESK_BUILD_DIR="$build" SHOPDESK_BUILD_TYPE=Release "$root/scripts/build.sh" --target shopdesk
# The data folder is its owner's alone, as every folder the program makes under it.
(umask 077 && mkdir -p "$data")
exec "$build/src/app/shopdesk" --data "$data"
