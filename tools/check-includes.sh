#!/usr/bin/env bash
# The include fence: fails when a source file includes a header it may not see.
#   - layers include downwards only: engine <- framework <- game <- app (app sees everything);
#   - within engine, framework and game a module includes only its own folder and the modules it
#     links (the DEPS of its longhand_module line, followed transitively; "engine" and "framework"
#     stand for what their umbrella targets link; the files at game/'s root are the "game" library,
#     which links every game folder);
#   - the links form no cycle, so the game's folders keep a one-way order;
#   - nothing outside tests/ and bench/ includes from them.
# Usage: tools/check-includes.sh [SOURCE_DIR]     (default: this checkout)
#        tools/check-includes.sh --self-test      (shows that the fence catches what it should)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

check() {
    local root="$1"
    local cmake_text="" f
    # The module lines of every layer, comments dropped, as one line.
    for f in engine framework game; do
        [ -f "$root/$f/CMakeLists.txt" ] && cmake_text+="$(sed 's/#.*//' "$root/$f/CMakeLists.txt" | tr '\n' ' ') "
    done
    (cd "$root" && find engine framework game app -type f \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort) |
        (cd "$root" && xargs -r awk -v modules="$cmake_text" '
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
        prefix = (name ~ /^engine_/) ? "engine/" : (name ~ /^game_/) ? "game/" : "framework/"
        moduleOf[prefix dir] = name
        known[name] = 1
    }
    # The umbrellas and the game on top: target_link_libraries(engine INTERFACE a b ...), likewise
    # framework, and target_link_libraries(game PUBLIC ...). Each is a module whose DEPS are its links.
    rest = text
    while (match(rest, /target_link_libraries\([^)]*\)/)) {
        call = substr(rest, RSTART + 22, RLENGTH - 23)
        rest = substr(rest, RSTART + RLENGTH)
        n = split(call, t, /[ \t]+/)
        for (i = 1; i <= n && t[i] == ""; ++i) {}
        name = t[i]
        if (name != "engine" && name != "framework" && name != "game") continue
        known[name] = 1
        for (++i; i <= n; ++i)
            if (t[i] != "" && t[i] != "INTERFACE" && t[i] != "PUBLIC" && t[i] != "PRIVATE") dep[name, t[i]] = 1
    }
}
# The module a path (split into a[1..parts]) belongs to; "" outside engine, framework and game.
# A nested module (engine/tween/targets) is its own module, not its parent folder.
function moduleOfPath(a, parts) {
    if ((a[1] "/" a[2] "/" a[3]) in moduleOf) return moduleOf[a[1] "/" a[2] "/" a[3]]
    if ((a[1] "/" a[2]) in moduleOf) return moduleOf[a[1] "/" a[2]]
    if (a[1] == "game" && parts == 2) return "game"
    return ""
}
BEGIN {
    parse(modules)
    # The transitive closure (Floyd-Warshall over a few dozen modules; no array is changed while
    # it is walked). An umbrella in a DEPS list is a module like any other, so it is followed too.
    n = 0
    for (m in known) list[++n] = m
    for (k = 1; k <= n; ++k)
        for (i = 1; i <= n; ++i)
            if ((list[i], list[k]) in dep)
                for (j = 1; j <= n; ++j)
                    if ((list[k], list[j]) in dep) dep[list[i], list[j]] = 1
    layer["engine"] = 0; layer["framework"] = 1; layer["game"] = 2; layer["app"] = 3
    bad = 0
    # A module that reaches itself through its links: the folders of that cycle could include one
    # another both ways and the fence would let them.
    for (i = 1; i <= n; ++i)
        if ((list[i], list[i]) in dep) {
            m = list[i]
            printf "%s/CMakeLists.txt: %s reaches itself through its DEPS: modules link one way only\n", \
                (m ~ /^game/) ? "game" : (m ~ /^framework/) ? "framework" : "engine", m
            bad = 1
        }
}
/^[ \t]*#[ \t]*include[ \t]*"/ {
    inc = $0
    sub(/^[ \t]*#[ \t]*include[ \t]*"/, "", inc)
    sub(/".*/, "", inc)
    fparts = split(FILENAME, f, "/")
    dparts = split(inc, d, "/")
    why = ""
    if (d[1] == "tests" || d[1] == "bench")
        why = "code outside tests and benchmarks includes from " d[1] "/"
    else if ((d[1] in layer) && layer[d[1]] > layer[f[1]])
        why = f[1] " is below " d[1] ": a layer includes only the layers under it"
    else if (f[1] != "app") {
        from = moduleOfPath(f, fparts)
        to = moduleOfPath(d, dparts)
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
    mkdir -p "$tmp/engine/core" "$tmp/engine/ui" "$tmp/engine/tween/targets" "$tmp/framework/core" \
        "$tmp/game/economy" "$tmp/game/flow" "$tmp/game/hand" "$tmp/app"
    cp "$here/engine/CMakeLists.txt" "$tmp/engine/"
    cp "$here/framework/CMakeLists.txt" "$tmp/framework/"
    cp "$here/game/CMakeLists.txt" "$tmp/game/"
    printf '#include "engine/core/Vector2.h"\n' >"$tmp/engine/ui/Fine.h"
    printf '#include "engine/ui/Canvas.h"\n#include "engine/core/Log.h"\n' >"$tmp/framework/core/Fine.h"
    printf '#include "framework/core/Base.h"\n#include "game/flow/GameManager.h"\n' >"$tmp/game/Fine.cpp"
    printf '#include "game/economy/Staff.h"\n#include "game/hand/Hand.h"\n#include "engine/scene/Entity.h"\n' \
        >"$tmp/game/flow/Fine.cpp"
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
        'game/economy/Up.cpp|#include "game/flow/GameManager.h"|game_economy does not link game_flow'
        'game/hand/Top.h|#include "game/GameContent.h"|game_hand does not link game'
        'game/flow/Plat.cpp|#include "engine/platform/SdlWindow.h"|game_flow does not link engine_platform'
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
    # Linking the folder above back in closes a cycle: then the include is linked, and still refused.
    printf '#include "game/flow/GameManager.h"\n' >"$tmp/game/economy/Up.cpp"
    sed -i 's/^longhand_module(game_economy *DIR economy *DEPS/& game_flow/' "$tmp/game/CMakeLists.txt"
    if ! grep -q 'DEPS game_flow' "$tmp/game/CMakeLists.txt"; then
        echo "self-test: could not add game_flow to game_economy's DEPS"; status=1
    elif out="$(check "$tmp")"; then
        echo "self-test: game_economy and game_flow linking each other passed the fence"; status=1
    elif ! grep -q '^game/CMakeLists.txt: game_economy reaches itself' <<<"$out"; then
        echo "self-test: expected the cycle through game_economy, got: $out"; status=1
    fi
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
