@echo off
rem The report on the kelvralib.dll beside this file, or on the library named:
rem what it does that the program must cope with. Also in library-report.txt.
"%~dp0check-library.exe" %*
exit /b %errorlevel%
