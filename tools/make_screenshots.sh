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
