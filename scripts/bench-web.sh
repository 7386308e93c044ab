#!/usr/bin/env bash
# The web menu's figures on the demo, beside the native player's: the export against
# `menuvia-cli render --all` (Google Benchmark, bench_web_export), the time to the first page
# painted in headless Chromium against the built player's start to its first page, and the size of
# the export against the project folder. Needs a build in build/ (or BUILD=folder) with the benchmarks,
# chromium and node.
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${BUILD:-build}"
export QT_QPA_PLATFORM=offscreen
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
runs=15

echo "== export against render --all (same run)"
"$bin"/bench/bench_web_export --benchmark_filter=Ratio

echo "== first page"
cli="$bin/src/app/menuvia-cli"
"$cli" export-web examples/demo/demo.json -o "$work/web" --quiet
node tests/web/first_paint.js "$work/web" "$runs" 0

# The native player of the same demo, its first page ending it from its show actions (no splash, no
# fade), timed from the process start to its end.
python3 - "$work/demo.json" <<'PY'
import json, sys
d = json.load(open('examples/demo/demo.json'))
d['SplashScreenName'] = ''
d['ExitFormName'] = ''
page = d['Forms'][0].get('Page', d['Forms'][0])
page['FormFade'] = False
page['OnShowActions'] = [{"Command": "ctExit", "Param1": "", "Param2": "", "Param3": "", "OptionBool": False,
                          "OptionInt": 1, "Actions1": [], "Actions2": []}]
json.dump(d, open(sys.argv[1], 'w'))
PY
cp -r examples/demo/docs examples/demo/media examples/demo/slides examples/demo/web "$work/"
"$cli" load-json "$work/demo.json" -o "$work/autorun.mvdsk"
"$cli" build "$work/autorun.mvdsk" -o "$work" --player "$bin/src/app/Menuvia" > /dev/null
times=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  "$work/autorun" > /dev/null 2>&1
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000 )))
done
sorted=($(printf '%s\n' "${times[@]}" | sort -n))
median=${sorted[$(( runs / 2 ))]}
echo "native player start to its first page (offscreen): median $(( median / 1000 )).$(( median % 1000 / 100 )) ms" \
  "(min $(( sorted[0] / 1000 )) ms, max $(( sorted[runs - 1] / 1000 )) ms, $runs runs)"

echo "== size"
project=$(du -sb --exclude=demo.json --exclude=autorun.mvdsk examples/demo | cut -f1)
web=$(du -sb "$work/web" | cut -f1)
echo "export $web bytes, project folder $project bytes: $(python3 -c "print(f'{$web/$project:.2f}')")x"
