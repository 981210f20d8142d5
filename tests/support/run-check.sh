#!/usr/bin/env bash
# Runs a developer tool's check as a test, the way the test executables run (TestMain.cpp): in a
# home of its own (HOME, the XDG folders, a private runtime folder) that goes afterwards. An
# argument "@corpus@/<path>" names a file of the corpus of real files, found when the check runs
# ($QUILLORA_CORPUS_DIR, else a shared/corpus folder above $QUILLORA_SOURCE_DIR); without a corpus
# the check says where it looked and reports itself skipped (exit code 77).
set -u
home=$(mktemp -d "${TMPDIR:-/tmp}/quillora-home-XXXXXX") || exit 1
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/.config" "$home/.local/share" "$home/.local/state" "$home/.cache"
mkdir -m 700 "$home/run"
export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share \
  XDG_STATE_HOME=$home/.local/state XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run

corpus() {
  if [[ -n ${QUILLORA_CORPUS_DIR:-} ]]; then
    [[ -d $QUILLORA_CORPUS_DIR ]] && echo "$QUILLORA_CORPUS_DIR"
    return
  fi
  local folder
  folder=$(cd "${QUILLORA_SOURCE_DIR:-.}" && pwd)
  while true; do
    if [[ -d $folder/shared/corpus ]]; then
      echo "$folder/shared/corpus"
      return
    fi
    [[ $folder == / ]] && return
    folder=$(dirname "$folder")
  done
}

args=()
for arg in "$@"; do
  if [[ $arg == @corpus@/* ]]; then
    found=$(corpus)
    if [[ -z $found ]]; then
      if [[ -n ${QUILLORA_CORPUS_DIR:-} ]]; then
        echo "[ SKIPPED  ] no corpus: QUILLORA_CORPUS_DIR names $QUILLORA_CORPUS_DIR, which is no folder"
      else
        echo "[ SKIPPED  ] no corpus: no shared/corpus folder above $(cd "${QUILLORA_SOURCE_DIR:-.}" && pwd) and QUILLORA_CORPUS_DIR is not set"
      fi
      exit 77
    fi
    arg=$found/${arg#@corpus@/}
  fi
  args+=("$arg")
done
# The offscreen platform's notices about window calls it cannot carry out stay out of the log,
# as in the test executables (QtMessages.cpp); everything else the check prints goes through.
{ "${args[@]}" 2>&1 1>&3 3>&- | { grep -v '^This plugin does not support ' || true; } >&2; } 3>&1
exit "${PIPESTATUS[0]}"
