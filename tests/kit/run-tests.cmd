@echo off
rem The end-to-end rows on this Windows, one at a time; every row, or the
rem rows named (run-tests.cmd open_ok comma). Results also in results.txt.
rem run-tests.cmd --old-windows [NAME...] runs them as on Windows XP to 8:
rem the program's lookups of the functions after XP find nothing.
"%~dp0run-tests.exe" %*
exit /b %errorlevel%
