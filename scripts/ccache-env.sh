# Sourced by the build scripts from the checkout's root: how ccache caches our builds.
#
# Precompiled headers are cached too when ccache may ignore their macros and time stamps; the inode
# cache keeps ccache from hashing the large precompiled headers again for every file.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_INODECACHE=true
# Paths inside the checkout are hashed relative to it, so another clone of the same sources (CI makes
# a fresh one for every run) finds what an earlier one compiled.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=true
# Three builds (plain, sanitized, fuzz) with their precompiled headers need more than the default 5 GB.
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-20G}"
