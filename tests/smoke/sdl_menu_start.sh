#!/usr/bin/env bash
# The window started as the desktop's menu entry starts it (mode13 --from-menu
# [FILE], in the home folder): F3 finds the pictures of the Pictures folder,
# and a file opened with it is loaded from its own folder.
source "$(dirname "$0")/lib.sh"
smoke_setup "$1"
home=$SMOKE_DIR/run
mkdir -p "$home/.config" "$home/Bilder" "$home/q folder"
printf 'XDG_PICTURES_DIR="$HOME/Bilder"\n' > "$home/.config/user-dirs.dirs"
smoke_checkerboard "$home/Bilder/inpics.bmp"
smoke_checkerboard "$home/q folder/Opened.bmp"
export HOME=$home
unset XDG_CONFIG_HOME

smoke_start --from-menu
smoke_expect_title "mode13 — palette 0"
smoke_load_picture inpics.bmp
smoke_expect_title "mode13 — inpics.bmp — palette 0"
smoke_answer Escape y
smoke_wait_exit
[ "$SMOKE_STATUS" -eq 0 ] || smoke_fail "exit status $SMOKE_STATUS"

smoke_start --from-menu "$home/q folder/Opened.bmp"
smoke_expect_title "mode13 — Opened.bmp — palette 0"
smoke_answer Escape y
smoke_wait_exit
[ "$SMOKE_STATUS" -eq 0 ] || smoke_fail "exit status $SMOKE_STATUS"
