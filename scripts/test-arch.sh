#!/usr/bin/env bash
# Prints the architecture the tests run as: i686 where this machine can run 32-bit Wine, otherwise
# x86_64 (some kernels are built without 32-bit support; the code is kept 64-bit clean for them).
if /usr/lib/wine/wine --version >/dev/null 2>&1; then echo i686; else echo x86_64; fi
