#!/usr/bin/env bash
# The Windows vexlor.exe under Wine against the Linux build: the same databases give the same reports,
# byte for byte apart from the Database and Date lines, and the same exit codes.
#   end_to_end.sh WINDOWS_EXE LINUX_BUILD EXAMPLES_SOURCE WORK_DIR SCHEMA_FILE_WRITER_EXE
# Skips (77) when the Linux build is missing, unless CI is set: then it fails.
set -uo pipefail
windows_exe="$1"
linux_build="$2"
examples="$3"
work="$4"
schema_file_writer="$5"
linux_exe="$linux_build/src/app/vexlor"
mkmdb="$linux_build/tools/mkmdb/mkmdb"
TEST_NAME=end_to_end
source "$(dirname "$0")/wine_test_support.sh"

for part in "$linux_exe" "$mkmdb"; do
  [[ -x "$part" ]] || missing "the Linux build's $(basename "$part") is missing at $part (build it with scripts/build)"
done

export WINEPREFIX="${WINEPREFIX:-$work/wineprefix}" WINEDEBUG=-all VEXLOR_FRONT_END=console
rm -rf "$work/cases"
mkdir -p "$work/cases"
cd "$work/cases" || exit 1

# The report without the Database and Date lines, which name the path and the moment.
comparable() {
  grep -av '^Database: \|^Date:     ' "$1"
}

# compare NAME DATABASE [options...]: both programs scan the database; reports and exit codes agree.
compare() {
  local name="$1" database="$2"
  shift 2
  "$linux_exe" -a "$database" -r "linux-$name.txt" "$@" </dev/null 2>/dev/null
  local linux_code=$?
  wine "$windows_exe" -a "$database" -r "windows-$name.txt" "$@" </dev/null 2>/dev/null
  local windows_code=$?
  if [[ $linux_code -ne $windows_code ]]; then
    fail "$name: exit code $windows_code on Windows, $linux_code on Linux"
  elif [[ ! -f "linux-$name.txt" || ! -f "windows-$name.txt" ]]; then
    fail "$name: a report is missing"
  elif ! diff <(comparable "linux-$name.txt") <(comparable "windows-$name.txt") >"diff-$name.txt"; then
    fail "$name: the reports differ (see $PWD/diff-$name.txt)"
  elif ! grep -aq $'\r$' "windows-$name.txt"; then
    fail "$name: the Windows report has no CR LF line ends"
  else
    echo "ok: $name ($(grep -ac '' "windows-$name.txt") lines, exit code $windows_code)"
  fi
}

# The example database, and a Jet3 copy of it written by our writer.
"$mkmdb" "$examples/trelvo-example.manifest" example.mdb >/dev/null || fail "mkmdb cannot write the example"
cp -r "$examples" jet3-source
sed -i 's/^format jet4$/format jet3/' jet3-source/trelvo-example.manifest
"$mkmdb" jet3-source/trelvo-example.manifest example-jet3.mdb >/dev/null || fail "mkmdb cannot write the Jet3 copy"
compare example example.mdb
compare example-jet3 example-jet3.mdb
compare keywords example.mdb -k Edit -k ComboText -k ListBox
# A database whose full path is longer than MAX_PATH (about 300 characters).
deep="a-folder-with-a-long-name-to-make-the-path-long"
deep="$deep/$deep/$deep/$deep/$deep/$deep"
mkdir -p "$deep"
cp example.mdb "$deep/example.mdb"
compare long-path "$deep/example.mdb"

# vexlor-console.exe, the console program beside vexlor.exe, takes the console front end unasked and
# writes the same report.
console_exe="$(dirname "$windows_exe")/vexlor-console.exe"
VEXLOR_FRONT_END="" wine "$console_exe" -a example.mdb -r console-example.txt </dev/null >console.log 2>&1
console_code=$?
if [[ $console_code -ne 0 ]] || ! grep -aq 'Trelvo Database Scan' console.log; then
  fail "vexlor-console.exe did not scan in the console (exit code $console_code): $(head -c 2000 console.log)"
elif ! diff <(comparable windows-example.txt) <(comparable console-example.txt) >diff-console.txt; then
  fail "vexlor-console.exe's report differs from vexlor.exe's (see $PWD/diff-console.txt)"
else
  echo "ok: vexlor-console.exe scans in the console as vexlor.exe does"
fi

# Scripts behind ODBC links to a SQLite file: Wine's odbc32 hands the calls to the host's driver manager
# and its SQLite ODBC driver, which the Linux build uses directly.
sqlite_driver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so
if [[ -f "$sqlite_driver" ]] && command -v sqlite3 >/dev/null; then
  sqlite3 scripts.sqlite <<'SQL'
CREATE TABLE ZV_SCRIPT (ZV_NAME VARCHAR(64), CURRENT_VERSION INTEGER);
CREATE TABLE ZV_SCRIPT_SOURCE (ZV_NAME VARCHAR(64), ZV_VERSION INTEGER, SOURCE_CODE TEXT);
CREATE TABLE ZV_MAP_ATTACH_ALIAS (ATTACH_NAME VARCHAR(128), MODULE VARCHAR(64));
INSERT INTO ZV_SCRIPT VALUES ('Login Portal', 1), ('Order Entry', 2), ('Quiet One', 1);
INSERT INTO ZV_SCRIPT_SOURCE VALUES ('Login Portal', 1, 'Attach "~IEXPLORE.EXE~"' || char(13, 10) || '    v = ComboText("Country")');
INSERT INTO ZV_SCRIPT_SOURCE VALUES ('Order Entry', 1, 'Attach "Editor"');
INSERT INTO ZV_SCRIPT_SOURCE VALUES ('Order Entry', 2, 'Attach "Browser"' || char(13, 10) || 'ListBox("Caf' || char(233) || '")');
INSERT INTO ZV_SCRIPT_SOURCE VALUES ('Quiet One', 1, 'Attach "Editor"');
INSERT INTO ZV_MAP_ATTACH_ALIAS VALUES ('Browser', 'IEXPLORE.EXE'), ('Editor', 'NOTEPAD.EXE');
SQL
  printf '[SQLite3]\nDriver = %s\n' "$sqlite_driver" >odbcinst.ini
  printf '[TrelvoLite]\nDriver = SQLite3\nDatabase = %s\n' "$PWD/scripts.sqlite" >odbc.ini
  {
    printf 'format jet4\n'
    for table in ZV_SCRIPT ZV_SCRIPT_SOURCE ZV_MAP_ATTACH_ALIAS; do
      printf 'link-odbc %s "ODBC;DSN=TrelvoLite" %s\n' "$table" "$table"
    done
    cat "$examples/system.manifest"
  } >linked.manifest
  "$mkmdb" linked.manifest linked.mdb >/dev/null || fail "mkmdb cannot write the linked database"
  ODBCSYSINI="$PWD" ODBCINI="$PWD/odbc.ini" compare odbc-linked linked.mdb

  # Backed by the data source: ODBCINFO names it and the schema file, whose encrypted connection string
  # names the schema of its system table; the ODBC check connects and queries it before the scan.
  sqlite3 scripts.sqlite 'CREATE TABLE ZV_DTLSYSTEM (CS INTEGER, SCHEMA_VERSION INTEGER, DPU INTEGER, RTU INTEGER);
    INSERT INTO ZV_DTLSYSTEM VALUES (1, 450, 0, 0);'
  connect_options="Database=$PWD/scripts.sqlite"
  wine "$schema_file_writer" trelvo.sch "$connect_options;SCH=main" </dev/null || fail "the schema file cannot be written"
  {
    printf 'format jet4\ntable ODBCINFO\ncolumn ODBCINFO text 64\ncolumn DATA text 255\n'
    printf 'row "ODBC CONNECTION" "TrelvoLite"\nrow "SCHEMA FILE" "trelvo.sch"\n'
    for table in ZV_SCRIPT ZV_SCRIPT_SOURCE ZV_MAP_ATTACH_ALIAS; do
      printf 'link-odbc %s "ODBC;DSN=TrelvoLite;%s;" %s\n' "$table" "$connect_options" "$table"
    done
  } >backed.manifest
  "$mkmdb" backed.manifest backed.mdb >/dev/null || fail "mkmdb cannot write the backed database"
  ODBCSYSINI="$PWD" ODBCINI="$PWD/odbc.ini" compare odbc-backed backed.mdb
else
  echo "end_to_end: the SQLite ODBC driver ($sqlite_driver) or sqlite3 is missing: no ODBC-linked scan"
  [[ -n "${CI:-}" ]] && fail "the SQLite ODBC driver is missing"
fi

# A file that is not a Trelvo database: exit code 1 and no report on both.
printf 'not a database\n' >plain.txt
check_refusal() {
  wine "$windows_exe" -a plain.txt -r refused.txt </dev/null >/dev/null 2>&1
  local code=$?
  if [[ $code -ne 1 || -e refused.txt ]]; then
    fail "a file that is not a database: exit code $code, report $( [[ -e refused.txt ]] && echo written || echo absent)"
  else
    echo "ok: a file that is not a database is refused"
  fi
}
check_refusal

# A report path with blanks, and one the ANSI code page cannot represent (refused, nothing written).
mkdir -p "with blanks"
wine "$windows_exe" -a example.mdb -r "with blanks/the report.txt" </dev/null >/dev/null 2>&1
[[ -f "with blanks/the report.txt" ]] && echo "ok: a report path with blanks" || fail "a report path with blanks"
mkdir -p "Отчёт"
message="$(wine "$windows_exe" -a example.mdb -r "Отчёт/r.txt" </dev/null 2>&1 >/dev/null)"
code=$?
# The message names the argument as typed (UTF-8 where standard error is a pipe), not as "?????".
if [[ $code -eq 1 && ! -e "Отчёт/r.txt" && "$message" == *"ANSI code page"* && "$message" == *"'Отчёт/r.txt'"* ]]; then
  echo "ok: a path the ANSI code page cannot represent is refused, and the message names it as typed"
else
  fail "a path the ANSI code page cannot represent: exit code $code, message: $message"
fi

exit $((failures > 0))
