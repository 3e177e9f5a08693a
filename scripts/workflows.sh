#!/usr/bin/env bash
# The test workflows the test command runs, one a line.
echo linux
echo sanitize
echo windows
echo fuzz
echo web
