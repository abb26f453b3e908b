#!/bin/sh
# The dealer server's load check, both ways: against a server in the checking program, then
# against tarvel-dealer-server as a process of its own, killed with SIGKILL halfway through the
# load and restarted on the same database file. Bounded in time; not run by CI.
#   bench/dealer_load_kill.sh [build-folder] [seconds]
set -eu
build=${1:-build}
seconds=${2:-60}
"$build/bench/dealer_load" --seconds "$seconds"
"$build/bench/dealer_load" --seconds "$seconds" --kill-after $((seconds / 2)) \
    --server-binary "$build/dealer/tarvel-dealer-server"
