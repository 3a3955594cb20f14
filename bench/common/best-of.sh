# Sourced by the benchmark scripts. best <command...>: "seconds peak-kB" of
# the fastest of $runs fresh-process runs, or "fail"; $work holds the
# scratch file.
best() {
  i=0
  out=""
  while [ $i -lt "$runs" ]; do
    start=$(date +%s%N)
    /usr/bin/time -f "%M" -o "$work/peak" "$@" >/dev/null 2>&1 || { echo fail; return; }
    end=$(date +%s%N)
    out="$out
$(( (end - start) / 1000 )) $(tail -1 "$work/peak")"
    i=$((i + 1))
  done
  echo "$out" | awk 'NF { if (b == "" || $1 < b) { b = $1; kb = $2 } } END { printf "%.3f %s\n", b / 1e6, kb }'
}
