#!/usr/bin/env bash
# How much CPU the window host uses while the editor waits for the user: in the
# main loop, and at a text prompt with its blinking cursor. Runs under Xvfb.
# usage: bench/idle_cpu.sh BINARY [SECONDS]
source "$(dirname "$0")/../tests/smoke/lib.sh"
smoke_setup "$1"
seconds=${2:-10}

# share SECONDS: the percentage of one core used over the next SECONDS.
share() {
  local before after
  before=$(smoke_cpu_seconds)
  sleep "$1"
  after=$(smoke_cpu_seconds)
  awk -v a="$before" -v b="$after" -v s="$1" 'BEGIN { printf "%.1f %% of a core", (b - a) * 100 / s }'
}

smoke_start
sleep 1
echo "waiting in the main loop:      $(share "$seconds")"
smoke_keys F3
sleep 1
echo "waiting at the filename prompt: $(share "$seconds")"
smoke_keys Return
smoke_wait_exit
