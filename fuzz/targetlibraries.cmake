# The libraries a fuzz target links beyond the core, by target: the
# command-line program's library (and with it libpng and zlib) for its
# picture reader and its command line, the settings store (Qt Core) for the
# settings file. Targets named here need Qt's part of the build, so a
# core-only build leaves them out.
set(GLEBE_FUZZ_LIBRARIES_pngreader_fuzz glebe_cli)
set(GLEBE_FUZZ_LIBRARIES_commandline_fuzz glebe_cli)
set(GLEBE_FUZZ_LIBRARIES_settings_fuzz glebe_settings)
