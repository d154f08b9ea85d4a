#!/usr/bin/env bash
# The include fence: fails when a source file includes a header it may not see.
#   - layers include downwards only: engine <- framework <- game <- app (app sees everything);
#   - within engine and framework a module includes only its own folder and the modules it links
#     (the DEPS of its longhand_module line, followed transitively; "engine" stands for what the
#     engine umbrella target links);
#   - nothing outside tests/ and bench/ includes from them.
# Usage: tools/check-includes.sh [SOURCE_DIR]     (default: this checkout)
#        tools/check-includes.sh --self-test      (shows that the fence catches what it should)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

check() {
    local root="$1"
    local engine_cmake framework_cmake
    engine_cmake="$(tr '\n' ' ' <"$root/engine/CMakeLists.txt")"
    framework_cmake="$(tr '\n' ' ' <"$root/framework/CMakeLists.txt")"
    (cd "$root" && find engine framework game app -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort) |
        (cd "$root" && xargs -r awk -v modules="$engine_cmake $framework_cmake" '
function parse(text,    rest, call, n, t, i, name, dir, indeps) {
    rest = text
    while (match(rest, /longhand_module\([^)]*\)/)) {
        call = substr(rest, RSTART + 16, RLENGTH - 17)
        rest = substr(rest, RSTART + RLENGTH)
        n = split(call, t, /[ \t]+/)
        name = ""; dir = ""; indeps = 0; inexclude = 0
        for (i = 1; i <= n; ++i) {
            if (t[i] == "") continue
            if (name == "") { name = t[i]; continue }
            if (t[i] == "DIR") { dir = t[++i]; continue }
            if (t[i] == "EXCLUDE") { inexclude = 1; continue }
            if (t[i] == "DEPS") { indeps = 1; inexclude = 0; continue }
            if (inexclude) continue
            if (indeps) dep[name, t[i]] = 1
        }
        prefix = (name ~ /^engine_/) ? "engine/" : "framework/"
        moduleOf[prefix dir] = name
        known[name] = 1
    }
    # The umbrella: target_link_libraries(engine INTERFACE a b ...)
    rest = text
    if (match(rest, /target_link_libraries\(engine INTERFACE[^)]*\)/)) {
        call = substr(rest, RSTART + 39, RLENGTH - 40)
        n = split(call, t, /[ \t]+/)
        for (i = 1; i <= n; ++i) if (t[i] != "") umbrella[t[i]] = 1
    }
}
BEGIN {
    parse(modules)
    # "engine" in a DEPS list means the umbrella; then the transitive closure (Floyd-Warshall
    # over a few dozen modules; no array is changed while it is walked).
    n = 0
    for (m in known) list[++n] = m
    for (i = 1; i <= n; ++i)
        if ((list[i], "engine") in dep)
            for (u in umbrella) dep[list[i], u] = 1
    for (k = 1; k <= n; ++k)
        for (i = 1; i <= n; ++i)
            if ((list[i], list[k]) in dep)
                for (j = 1; j <= n; ++j)
                    if ((list[k], list[j]) in dep) dep[list[i], list[j]] = 1
    layer["engine"] = 0; layer["framework"] = 1; layer["game"] = 2; layer["app"] = 3
    bad = 0
}
/^[ \t]*#[ \t]*include[ \t]*"/ {
    inc = $0
    sub(/^[ \t]*#[ \t]*include[ \t]*"/, "", inc)
    sub(/".*/, "", inc)
    split(FILENAME, f, "/")
    split(inc, d, "/")
    why = ""
    if (d[1] == "tests" || d[1] == "bench")
        why = "code outside tests and benchmarks includes from " d[1] "/"
    else if ((d[1] in layer) && layer[d[1]] > layer[f[1]])
        why = f[1] " is below " d[1] ": a layer includes only the layers under it"
    else if ((f[1] == "engine" || f[1] == "framework") && (d[1] == "engine" || d[1] == "framework")) {
        # A nested module (engine/tween/targets) is its own module, not its parent folder.
        from = ((f[1] "/" f[2] "/" f[3]) in moduleOf) ? moduleOf[f[1] "/" f[2] "/" f[3]] : moduleOf[f[1] "/" f[2]]
        to = ((d[1] "/" d[2] "/" d[3]) in moduleOf) ? moduleOf[d[1] "/" d[2] "/" d[3]] : moduleOf[d[1] "/" d[2]]
        if (from != "" && to != "" && from != to && !((from, to) in dep))
            why = from " does not link " to
    }
    if (why != "") { printf "%s:%d: includes \"%s\": %s\n", FILENAME, FNR, inc, why; bad = 1 }
}
END { exit bad }')
}

self_test() {
    local tmp status=0
    tmp="$(mktemp -d)"
    trap 'rm -rf "$tmp"' RETURN
    mkdir -p "$tmp/engine/core" "$tmp/engine/ui" "$tmp/engine/tween/targets" "$tmp/framework/core" "$tmp/game" "$tmp/app"
    cp "$here/engine/CMakeLists.txt" "$tmp/engine/"
    cp "$here/framework/CMakeLists.txt" "$tmp/framework/"
    printf '#include "engine/core/Vector2.h"\n' >"$tmp/engine/ui/Fine.h"
    printf '#include "engine/ui/Canvas.h"\n#include "engine/core/Log.h"\n' >"$tmp/framework/core/Fine.h"
    printf '#include "framework/core/Base.h"\n' >"$tmp/game/Fine.cpp"
    printf '#include "engine/ui/Text.h"\n#include "engine/tween/Tween.h"\n' >"$tmp/engine/tween/targets/Fine.cpp"
    printf '#include "game/GameContent.h"\n' >"$tmp/app/Fine.cpp"
    if ! check "$tmp" >/dev/null; then echo "self-test: a clean tree was refused"; status=1; fi
    local -a cases=(
        'engine/core/Up.h|#include "framework/core/Base.h"|engine is below framework'
        'framework/core/Up.cpp|#include "game/GameContent.h"|framework is below game'
        'game/Up.cpp|  #  include "app/CommandLine.h"|game is below app'
        'engine/core/Side.h|#include "engine/ui/Canvas.h"|engine_core does not link engine_ui'
        'framework/core/Plat.cpp|#include "engine/platform/SdlWindow.h"|framework_core does not link engine_platform'
        'engine/ui/Test.cpp|#include "tests/support/EngineFixture.h"|includes from tests/'
        'engine/tween/Up.cpp|#include "engine/ui/Text.h"|engine_tween does not link engine_ui'
    )
    local c file line says out
    for c in "${cases[@]}"; do
        IFS='|' read -r file line says <<<"$c"
        printf '%s\n' "$line" >"$tmp/$file"
        if out="$(check "$tmp")"; then
            echo "self-test: $file ($line) passed the fence"; status=1
        elif ! grep -q "^$file:1: .*$says" <<<"$out"; then
            echo "self-test: $file: expected \"$says\", got: $out"; status=1
        fi
        rm "$tmp/$file"
    done
    [ "$status" = 0 ] && echo "include fence self-test passed"
    return "$status"
}

if [ "${1:-}" = --self-test ]; then
    self_test
else
    root="${1:-$here}"
    if check "$root"; then echo "include fence: no include points up a layer or outside its links"; else
        echo "include fence: fix the includes above (or the module's DEPS, if the dependency is wanted)"; exit 1
    fi
fi
