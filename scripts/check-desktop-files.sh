#!/usr/bin/env bash
# The desktop entry and the AppStream data pass the validators software centres use.
set -euo pipefail
dir=$1
desktop-file-validate "$dir"/*.desktop
appstreamcli validate --no-net "$dir"/*.metainfo.xml
