#!/usr/bin/env bash
# The bash completion of vexlor, driven as bash-completion drives it: databases after -a, files after -r, --json= and
# --sarif=, the default keywords after -k, the options elsewhere. Usage: bash_completion_test.sh COMPLETION_FILE
set -uo pipefail
completion_file="$1"
framework=/usr/share/bash-completion/bash_completion
if [[ ! -r "$framework" ]]; then
  echo "SKIPPED: bash-completion is not installed (scripts/setup-deps --test installs it)"
  [[ -n "${CI:-}" ]] && exit 1
  exit 77
fi
# shellcheck source=/dev/null
source "$framework"
# shellcheck source=/dev/null
source "$completion_file"

folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
touch trelvo.mdb report.txt
mkdir data

# Prints the sorted completions of a command line whose last word is being typed. A word "=" stands for the sign
# that bash splits words at: the line holds it without blanks around it, as it was typed (--json=FILE).
completions() {
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=""
  local word previous=""
  for word in "$@"; do
    if [[ -n "$COMP_LINE" && "$word" != "=" && "$previous" != "=" ]]; then
      COMP_LINE+=" "
    fi
    COMP_LINE+="$word"
    previous="$word"
  done
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _vexlor
  printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd ' '
}

failures=0
check() {
  local expected="$1"
  shift
  local actual
  actual="$(completions "$@")"
  if [[ "$actual" == "$expected" ]]; then
    echo "ok: '$*' -> $actual"
  else
    echo "FAILED: '$*' gave '$actual', expected '$expected'"
    failures=$((failures + 1))
  fi
}

check "data trelvo.mdb" vexlor -a ""
check "data report.txt trelvo.mdb" vexlor -r ""
check "trelvo.mdb" vexlor -r x.txt /A tr
check "report.txt" vexlor -a trelvo.mdb -r rep
check "COMBOBOX COMBOTEXT" vexlor -k com
check "LISTBOX" vexlor -a trelvo.mdb -K L
check "COMBOBOX COMBOTEXT LISTBOX" vexlor -k ""
check "-a -k -r" vexlor -
check "-r" vexlor -a trelvo.mdb -r
check "--batch --fail-on-findings --help --jobs= --json --json= --no-viewer --quiet --sarif --sarif= --version" vexlor --
check "data trelvo.mdb" vexlor --batch -r data ""
check "-a -k -r" vexlor --batch -
check "--version" vexlor -a trelvo.mdb --v
check "--no-viewer" vexlor -a trelvo.mdb --no
check "--sarif --sarif=" vexlor --quiet --sa
check "report.txt" vexlor --json = rep
check "data report.txt trelvo.mdb" vexlor -a trelvo.mdb --sarif = ""

if ((failures > 0)); then
  echo "$failures completion cases failed"
  exit 1
fi
