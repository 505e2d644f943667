@echo off
rem The end-to-end rows on this Windows, one at a time; every row, or the
rem rows named (run-tests.cmd open_ok comma). Results also in results.txt.
"%~dp0run-tests.exe" %*
exit /b %errorlevel%
