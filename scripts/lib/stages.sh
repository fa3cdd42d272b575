# Sourced by scripts that run in stages: `stage NAME command...` runs the command, prints how long
# it took and appends "NAME SECONDS" to $MIRELLE_STAGE_TIMES (when set), which scripts/ci-time reads.
stage() {
    local name=$1 start end status=0
    shift
    echo "== $name: $*"
    start=$(date +%s)
    "$@" || status=$?
    end=$(date +%s)
    echo "== $name: $((end - start)) s$([ $status -eq 0 ] || echo " (failed, exit $status)")"
    if [ -n "${MIRELLE_STAGE_TIMES:-}" ]; then
        mkdir -p "$(dirname "$MIRELLE_STAGE_TIMES")"
        echo "$name $((end - start))" >>"$MIRELLE_STAGE_TIMES"
    fi
    return $status
}
