# bash completion for tracelin-batch: its commands, the options of each, and the files each
# takes by their extensions (in any letter case).

# Offers the files in $1 whose names end in one of the extensions after it, and directories.
_tracelin_batch_files() {
  local cur=$1 file lower extension
  shift
  local IFS=$'\n'
  for file in $(compgen -f -- "$cur"); do
    if [[ -d $file ]]; then
      COMPREPLY+=("$file")
      continue
    fi
    lower=${file,,}
    for extension in "$@"; do
      if [[ $lower == *"$extension" ]]; then
        COMPREPLY+=("$file")
        break
      fi
    done
  done
}

_tracelin_batch() {
  # bash cuts words at = and : too (C=DIR, raw:PATH); the command and the option before the
  # cursor are found in the words between blanks.
  local line=${COMP_LINE:0:COMP_POINT}
  local -a words
  read -ra words <<<"$line"
  [[ -z $line || $line == *[[:space:]] ]] && words+=("")
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${words[${#words[@]} - 2]}
  local host_valued="--events --screenshot --sound-log --drive --cwd --lpt1 --lpt2 --lpt3
    --com1 --com2 --adapter-limit --free-memory --free-string-space --shell --scale"
  local host_flags="--headless --terminal --window --install-files --no-mouse --help --version"
  local command="" i word
  COMPREPLY=()

  for ((i = 1; i < ${#words[@]} - 1; i++)); do
    word=${words[i]}
    if [[ " ${host_valued//$'\n'/ } " == *" $word "* ]]; then
      ((i++))
    elif [[ $word != -* ]]; then
      command=$word
      break
    fi
  done

  # The value of the option before the cursor.
  case $prev in
    --driver)
      compopt -o filenames 2>/dev/null
      case $command in
        print) _tracelin_batch_files "$cur" .rdv ;;
        plot) _tracelin_batch_files "$cur" .vdv ;;
        *) _tracelin_batch_files "$cur" .rdv .vdv ;;
      esac
      return
      ;;
    --out-dir | --user-dir)
      compopt -o filenames 2>/dev/null
      local IFS=$'\n'
      COMPREPLY=($(compgen -d -- "$cur"))
      return
      ;;
    -o | --output | --events | --screenshot | --sound-log)
      compopt -o filenames 2>/dev/null
      local IFS=$'\n'
      COMPREPLY=($(compgen -f -- "$cur"))
      return
      ;;
    --adapter) COMPREPLY=($(compgen -W "1 2 3 4 5 6" -- "$cur")); return ;;
    --option-a | --option-b) COMPREPLY=($(compgen -W "1 2" -- "$cur")); return ;;
    --to) COMPREPLY=($(compgen -W "png pdf msp" -- "$cur")); return ;;
    --adapter-limit) COMPREPLY=($(compgen -W "cga ega vga" -- "$cur")); return ;;
    --shell) COMPREPLY=($(compgen -c -- "$cur")); return ;;
    --drive | --cwd | --lpt[123] | --com[12] | --free-memory | --free-string-space | --scale | \
      --copies | -j | --jobs | --max-steps | --time-limit)
      return
      ;;
  esac

  if [[ -z $command ]]; then
    if [[ $cur == -* ]]; then
      COMPREPLY=($(compgen -W "$host_valued $host_flags" -- "$cur"))
    else
      COMPREPLY=($(compgen -W "render plot print convert" -- "$cur"))
    fi
    return
  fi

  local bulk="-j --jobs --out-dir --help --version"
  if [[ $cur == -* ]]; then
    local options=""
    case $command in
      render) options="-o --adapter --full-screen --user-dir --max-steps --time-limit --no-partial" ;;
      plot) options="--driver -o --copies --option-a --option-b --user-dir --max-steps --time-limit" ;;
      print) options="--driver -o" ;;
      convert) options="--to --adapter --dither --plain" ;;
    esac
    COMPREPLY=($(compgen -W "$options $bulk" -- "$cur"))
    return
  fi

  compopt -o filenames 2>/dev/null
  case $command in
    render | plot) _tracelin_batch_files "$cur" .oby ;;
    print) _tracelin_batch_files "$cur" .msp ;;
    convert) _tracelin_batch_files "$cur" .msp .png ;;
  esac
}

complete -F _tracelin_batch tracelin-batch
