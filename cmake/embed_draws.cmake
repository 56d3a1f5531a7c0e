# Turns the plain-text draw history (five numbers a line) into the body of a C++ array.
file(READ ${INPUT} content)
string(STRIP "${content}" content)
string(REGEX REPLACE "[ \t]+" ", " content "${content}")
string(REGEX REPLACE "\r?\n" ",\n" content "${content}")
file(WRITE ${OUTPUT}.tmp "${content},\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
