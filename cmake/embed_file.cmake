# Script mode: writes SAIDA, a C++ file defining engine::embutido::SIMBOLO from the bytes of ENTRADA.
file(READ ${ENTRADA} hex HEX)
string(LENGTH "${hex}" n)
math(EXPR bytes "${n} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," corpo "${hex}")
file(WRITE ${SAIDA}
  "#include <string_view>\nnamespace engine::embutido {\n"
  "static constexpr char dados_${SIMBOLO}[] = {${corpo} 0};\n"
  "extern const std::string_view ${SIMBOLO};\n"
  "const std::string_view ${SIMBOLO}{dados_${SIMBOLO}, ${bytes}};\n}\n")
