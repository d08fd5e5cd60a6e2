// Banks: an index and a data file (split by the leading length), every indexed object unpacked;
// and the LZSS unpacker alone over the data part, for the size the first two data bytes give.

#include "formats/banco.hpp"
#include "alvo.hpp"
#include "formats/lzss.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  using namespace engine::formats;
  const auto [ndx, dat] = alvo::dividir(Span(dados, tamanho));

  if (dat.size() >= 2) {
    const std::size_t saida = dat[0] | (std::size_t{dat[1]} << 8);
    (void)lzss::descomprimir(dat.subspan(2), saida);
  }

  auto banco = banco::BancoObjetos::ler_indice("FUZZ", ndx, engine::Bytes(dat.begin(), dat.end()));
  if (!banco) return 0;
  for (const banco::RegistroBanco& r : banco->registros)
    (void)banco->objeto(r.chave.id, r.chave.tipo);
  return 0;
}
