# Reads `objdump -p FILE` and prints one "dll name" line per imported name
# (the DLL's name in lower case), from the import table section only.
/^The Import Tables/ { in_table = 1; next }
in_table && /^[A-Za-z]/ { in_table = 0 }
!in_table { next }
/DLL Name:/ { dll = tolower($3); next }
dll != "" && $1 ~ /^[0-9a-f]+$/ && $2 ~ /^[0-9]+$/ && $3 ~ /^[A-Za-z_]/ { print dll, $3 }
