# bash completion for mode13: the options, their values, and pictures.
_mode13_files() {  # _mode13_files WORD EXTENSION...: folders and files with those extensions
  local cur=$1 ext
  shift
  compgen -d -- "$cur"
  for ext in "$@"; do compgen -f -X "!*.$ext" -- "$cur"; done
}

_mode13() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
  local IFS=$'\n'
  compopt -o filenames 2>/dev/null
  case $prev in
    --script) COMPREPLY=($(compgen -f -- "$cur")); return ;;
    --dump) COMPREPLY=($(compgen -d -- "$cur")); return ;;
    --shot) COMPREPLY=($(_mode13_files "$cur" '[pP][nN][gG]')); return ;;
    --record) COMPREPLY=($(_mode13_files "$cur" '[gG][iI][fF]')); return ;;
    --scale) COMPREPLY=($(compgen -W $'1\n2\n3\n4\n5\n6' -- "$cur")); return ;;
    --scaling) COMPREPLY=($(compgen -W $'sharp\nnearest' -- "$cur")); return ;;
    --dither) COMPREPLY=($(compgen -W $'diffusion\nordered\nnone' -- "$cur")); return ;;
    --convert) COMPREPLY=($(compgen -f -- "$cur")); return ;;
    --help | --version) return ;;
  esac
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$(printf '%s\n' --script --dump --shot --record --no-mouse --scale \
      --fullscreen --square-pixels --scaling --capture-4x3 --convert --dither --from-menu --help \
      --version)" -- "$cur"))
    return
  fi
  COMPREPLY=($(_mode13_files "$cur" '[bB][mM][pP]' '[pP][cC][xX]' '[gG][iI][fF]' '[pP][nN][gG]' \
    '[jJ][pP][gG]' '[jJ][pP][eE][gG]' '[tT][gG][aA]' '[pP][nNpPgG][mM]' '[pP][sS][dD]'))
}
complete -F _mode13 mode13
