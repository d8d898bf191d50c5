# Shared by the play tests on the virtual display (sourced, not run).

# Skips the test (exit 0) when a tool it needs is missing.
xvfb_need_tools() {
  local tool
  for tool in xvfb-run xdotool python3; do
    if ! command -v "$tool" > /dev/null 2>&1; then
      echo "skipped: $tool is not installed (bash scripts/install-deps.sh installs it)"
      exit 0
    fi
  done
}

# Runs the calling script (with its arguments) again inside a virtual display whose screen is kept
# in a file (-fbdir; its folder is ZR_XVFB_FB), so that the script can look at what is shown, and
# exits with that run's status. Inside the display it returns at once.
xvfb_run_inside() {
  if [ -n "${ZR_XVFB_INNER:-}" ]; then return 0; fi
  local script="$1" fb rc=0
  shift
  fb=$(mktemp -d)
  env ZR_XVFB_INNER=1 ZR_XVFB_FB="$fb" xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -fbdir $fb" \
    bash "$script" "$@" || rc=$?
  rm -rf "$fb"
  exit "$rc"
}
