#!/usr/bin/env bash
# The fuzz targets scripts/fuzz runs are exactly the ones fuzz/CMakeLists.txt defines: a target
# added to the build and left out of the script would never run.
set -euo pipefail
source_dir=${1:?usage: fuzz-targets-check.sh SOURCE_DIR}
defined=$(awk '
  /^[[:space:]]*foreach\(/ { line = $0; sub(/^[^(]*\(/, "", line); sub(/\).*$/, "", line)
                             n = split(line, parts, /[[:space:]]+/); var = parts[1]; m = 0
                             for (i = 2; i <= n; i++) if (parts[i] != "") values[++m] = parts[i]; next }
  /^[[:space:]]*endforeach/ { var = ""; next }
  /^[[:space:]]*quillora_fuzzer\(/ { name = $0; sub(/^[^(]*\(/, "", name); sub(/[[:space:]].*$/, "", name)
                                     if (var != "" && index(name, "${" var "}")) {
                                       for (i = 1; i <= m; i++) { x = name; sub("\\$\\{" var "\\}", values[i], x); print x }
                                     } else print name }
' "$source_dir/fuzz/CMakeLists.txt" | sort)
listed=$(bash "$source_dir/scripts/fuzz" --list | sort)
[[ -n $defined ]] || { echo "no fuzz target found in $source_dir/fuzz/CMakeLists.txt"; exit 1; }
if [[ $defined != "$listed" ]]; then
  echo "fuzz/CMakeLists.txt and scripts/fuzz disagree (< defined only, > run only):"
  diff <(echo "$defined") <(echo "$listed") | grep '^[<>]'
  exit 1
fi
echo "scripts/fuzz runs all $(echo "$defined" | wc -l) fuzz targets"
