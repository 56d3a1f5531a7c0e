#!/usr/bin/env bash
# Renders the README's pictures with the snapshot tool (build first: scripts/setup.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
snap=build/bin/varnel-snapshot
out=docs/screenshots
mkdir -p "$out"
shot() { local name=$1; shift; "$snap" "$@" --png "$out/$name.png" >/dev/null; }
shot main_window --window
shot frequency_analyzer --do 1000
shot regression_analyzer --do 1001 --do 630
shot regression_analyzer_2x --scale 2 --do 1001 --do 630
shot conjunction_analyzer --do 1002
shot overdue_chart --do 1003
shot patterns --do 1005 --click 300,154
shot skipping_habit_table --do 1008 --do 616
shot random_generator --clock 00:00:00.00 --do 1009
shot frequency_chart_select --do 1004
shot frequency_chart --do 1004 --do 1020
shot trend_graph_select --do 1007
shot trend_graph --do 1007 --do 1020
shot entry_select --do 1006
shot data_entry --do 1006 --do 1020
shot what_chance_gives --do 1000 --do 2000 --window --beside
# My numbers: four sets kept with the companion, then the next drawing entered (1 2 3 8 9),
# whose note of a set with three matches shows the window beside the program's.
sets=$(mktemp -d)
trap 'rm -rf "$sets"' EXIT
add() { build/bin/varnel-history --data-dir "$sets" tickets add "$@" >/dev/null; }
add 1 2 3 20 30 --name Birthdays
add 8 9 14 27 33
add 5 25 26 36 38 --from 500 --name Known
add 7 11 19 24 35 --from 400 --draws 50
"$snap" --data-dir "$sets" --do 1006 --do 1022 --do 1020 --click 70,160 --click 70,199 \
  --click 70,238 --click 110,160 --click 110,199 --do 1000 \
  --my-numbers-png "$out/my_numbers.png" >/dev/null
