/*
 * Tests how Vida::construir lays the ants of a save image onto three layers of one byte per cell:
 * the yard, the black nest and the red nest. The class Imagem builds a zeroed image, its setters
 * fill in list slots, counts and the yellow ant, and construir returns the layers with their
 * warnings for comparison. Ants off the map and overfull lists leave the construction standing,
 * with a warning at most, while missing or short blocks that it needs make it fail.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "formats/save.hpp"
#include "rules/vida.hpp"

namespace {

namespace save = engine::formats::save;
using engine::Bytes;
using engine::rules::vida::Vida;
using save::ImagemSave;
using save::Lista;

// Only what the layers read: three lists of `vagas` slots and the yellow ant's eight values.
class Imagem {
 public:
  // Each list gets a 2-byte count followed by its columns of one byte per slot. All counts start
  // at 0, so a case has to raise one before that list's slots are laid.
  explicit Imagem(std::uint64_t vagas = 8) {
    save::LayoutSave l;
    for (Lista lista : save::LISTAS) {
      l.blocos.push_back({save::nome_indice_lista(lista), 1, 2, std::nullopt});
      for (char c : save::COLUNAS)
        l.blocos.push_back({save::nome_coluna_lista(lista, c), vagas, 1, std::nullopt});
    }
    for (const char* s :
         {"MeMode", "MePlane", "MeLocX", "MeLocY", "MeType", "MeDir", "MeEgg", "MeBase"})
      l.blocos.push_back({s, 1, 2, std::nullopt});
    // Summed once all blocks are in, since nova refuses a total that differs. Eight slots give 3 *
    // (2 + 5 * 8) + 16 = 142 bytes.
    for (const auto& b : l.blocos) l.total_bytes += b.count * b.tamanho;
    im_ = ImagemSave::nova(l, Bytes(l.total_bytes, 0)).value();
    i16("MeMode", 1);  // not marked unless a test says so
  }

  // Writes the low byte first, as the reader expects. The cast to unsigned comes before the shift
  // so that negative values split cleanly: -1 becomes FF FF.
  void i16(std::string_view s, std::int16_t v) {
    auto b = *im_.bloco_mut(s);
    b[0] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) & 0xFF);
    b[1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(v) >> 8);
  }
  // Sets position and type but leaves the list's count alone; a slot at or past the count is not
  // laid.
  void formiga(Lista l, std::size_t slot, std::uint8_t x, std::uint8_t y, std::uint8_t t) {
    (*im_.bloco_mut(save::nome_coluna_lista(l, 'X')))[slot] = x;
    (*im_.bloco_mut(save::nome_coluna_lista(l, 'Y')))[slot] = y;
    (*im_.bloco_mut(save::nome_coluna_lista(l, 'T')))[slot] = t;
  }
  // Turns MeMode to 0, undoing the constructor's 1, so that the ant is marked. A case that wants
  // another mode must set it after this call.
  void amarela(std::int16_t plano, std::int16_t x, std::int16_t y, std::int16_t tipo = 0,
               std::int16_t dir = 0) {
    i16("MeMode", 0);
    i16("MePlane", plano);
    i16("MeLocX", x);
    i16("MeLocY", y);
    i16("MeType", tipo);
    i16("MeDir", dir);
  }
  // A failure is recorded and an empty result returned, so the error is never dereferenced as a
  // value.
  Vida::Construida construir() const {
    auto r = Vida::construir(im_);
    EXPECT_TRUE(r) << r.error();
    return r ? std::move(*r) : Vida::Construida{};
  }
  ImagemSave& imagem() { return im_; }

 private:
  // Holds an empty image of zero bytes until the constructor has worked out the layout and
  // replaces it.
  ImagemSave im_ = ImagemSave::nova({}, {}).value();
};

// Cells run down y first, 64 to a column: (127, 63) is 127 * 64 + 63 = 8191, the last byte of the
// yard, and (63, 63) is 4095, the last of a nest.
std::uint8_t em(const Bytes& camada, int x, int y) {
  return camada[static_cast<std::size_t>(x) * 64 + static_cast<std::size_t>(y)];
}

TEST(Vida, Listas) {
  Imagem im;
  // Yard: slots 0..2 in use; slot 3 lies past the count and is not laid.
  im.formiga(Lista::A, 0, 127, 63, 0x21);
  im.formiga(Lista::A, 1, 5, 5, 0x22);
  im.formiga(Lista::A, 2, 5, 5, 0x23);
  im.formiga(Lista::A, 3, 6, 6, 0x24);
  im.i16("ListIndexA", 3);
  // Black nest: the x of the yard is outside the nest.
  im.formiga(Lista::B, 0, 100, 1, 0x31);
  // Here x is the last valid column and y is one past the last row, so each coordinate must be
  // checked on its own; the next slot takes the last valid cell.
  im.formiga(Lista::B, 1, 63, 64, 0x32);
  im.formiga(Lista::B, 2, 63, 63, 0x33);
  im.i16("ListIndexB", 3);
  // Red nest: a negative count skips the whole list without a word.
  im.formiga(Lista::R, 0, 1, 1, 0x41);
  im.i16("ListIndexR", -1);

  const Vida::Construida r = im.construir();
  EXPECT_EQ(em(r.vida.superficie, 127, 63), 0x21);
  EXPECT_EQ(em(r.vida.superficie, 5, 5), 0x22);  // the lower slot wins a shared cell
  EXPECT_EQ(em(r.vida.superficie, 6, 6), 0);
  EXPECT_EQ(em(r.vida.ninho_preto, 63, 63), 0x33);
  EXPECT_EQ(r.vida.ninho_vermelho, Bytes(4096, 0));
  // The warnings run from the higher slot to the lower. The same downward walk makes the lower
  // slot write last, which is how it wins the shared cell in the yard.
  EXPECT_EQ(r.avisos, (std::vector<std::string>{"list B [1]: (63, 64) outside the map",
                                                "list B [0]: (100, 1) outside the map"}));
  EXPECT_EQ(std::ranges::count(r.vida.ninho_preto, 0), 4095);
}

// A free slot (T 0) keeps the cell it last stood on; laying it would erase the live ant that
// stands there now, wherever the two slots lie in the list.
TEST(Vida, VagaLivreNaoApagaFormigaViva) {
  struct Caso {
    Lista lista;
    std::size_t livre, viva;
  };
  // The free slot lies below the live one in lists A and B and above it in R. Under the downward
  // walk the first two would erase the ant after it was laid if T 0 were written.
  for (const Caso c : {Caso{Lista::A, 0, 2}, Caso{Lista::B, 1, 5}, Caso{Lista::R, 6, 3}}) {
    SCOPED_TRACE(fmt::format("list {} free slot {}", save::letra(c.lista), c.livre));
    Imagem im(10);
    im.formiga(c.lista, c.livre, 9, 9, 0);
    im.formiga(c.lista, c.viva, 9, 9, 0x2A);
    im.formiga(c.lista, 7, 200, 200, 0);  // a free slot off the map says nothing either
    // A count of 8 brings slot 7 into use and stays below the capacity of 10, so no capacity
    // warning can hide one about the free slot.
    im.i16(save::nome_indice_lista(c.lista), 8);
    const Vida::Construida r = im.construir();
    const Bytes& camada = c.lista == Lista::A   ? r.vida.superficie
                          : c.lista == Lista::B ? r.vida.ninho_preto
                                                : r.vida.ninho_vermelho;
    EXPECT_EQ(em(camada, 9, 9), 0x2A);
    EXPECT_EQ(r.avisos, std::vector<std::string>{});
  }
}

// The capacity is 8, and a count equal to it already warns. Larger counts must not lead to reads
// past slot 7, and the lower slots are still laid.
TEST(Vida, ContagemNaCapacidade) {
  for (std::int16_t indice : {std::int16_t{8}, std::int16_t{9}, std::int16_t{32767}}) {
    Imagem im(8);
    im.formiga(Lista::B, 7, 1, 2, 0x55);
    im.formiga(Lista::B, 0, 1, 2, 0x66);
    im.formiga(Lista::B, 6, 3, 3, 0x77);
    im.i16("ListIndexB", indice);
    const Vida::Construida r = im.construir();
    EXPECT_EQ(em(r.vida.ninho_preto, 1, 2), 0x66);
    EXPECT_EQ(em(r.vida.ninho_preto, 3, 3), 0x77);
    EXPECT_EQ(r.avisos,
              std::vector<std::string>{fmt::format("list B: ListIndex = {} at capacity", indice)});
  }
}

TEST(Vida, Amarela) {
  struct Caso {
    const char* nome;
    std::int16_t plano, x, y, tipo, dir;
    int camada;  // 0 yard, 1 black, 2 red
    // Cells as x, y and expected value: 255 for the ant itself and 254 for the second half of a
    // queen.
    std::vector<std::tuple<int, int, int>> marcas;
    std::vector<std::string> avisos;
  };
  // The second half of a queen lies behind her: facing 0 puts it at y + 1, facing 6 at x + 1,
  // facing 2 at x - 1. Direction 14 acts as 14 mod 8 = 6. An ant whose own cell is off the plane
  // is dropped silently, while a lost second half or an unknown plane is reported.
  const std::vector<Caso> casos = {
      {"worker in the yard", 0, 127, 63, 8, 0, 0, {{127, 63, 255}}, {}},
      {"plane 1 is the yard", 1, 3, 4, 8, 0, 0, {{3, 4, 255}}, {}},
      {"queen facing up", 2, 10, 20, 96, 0, 1, {{10, 20, 255}, {10, 21, 254}}, {}},
      {"queen facing left", 3, 0, 5, 96, 6, 2, {{0, 5, 255}, {1, 5, 254}}, {}},
      {"direction taken modulo 8", 3, 0, 5, 96, 14, 2, {{0, 5, 255}, {1, 5, 254}}, {}},
      {"queen facing right at the edge",
       2,
       0,
       9,
       96,
       2,
       1,
       {{0, 9, 255}},
       {"second half of the yellow queen outside the map at (-1, 9)"}},
      {"outside the nest", 2, 64, 0, 8, 0, 1, {}, {}},
      {"negative cell", 0, 5, -1, 8, 0, 0, {}, {}},
      {"plane 4", 4, 1, 1, 8, 0, 0, {}, {"yellow ant on unknown plane 4"}},
      {"plane -1", -1, 1, 1, 8, 0, 0, {}, {"yellow ant on unknown plane -1"}},
  };
  for (const Caso& c : casos) {
    Imagem im;
    im.amarela(c.plano, c.x, c.y, c.tipo, c.dir);
    const Vida::Construida r = im.construir();
    const Bytes* camadas[] = {&r.vida.superficie, &r.vida.ninho_preto, &r.vida.ninho_vermelho};
    const Bytes& camada = *camadas[c.camada];
    for (const auto& [x, y, v] : c.marcas) EXPECT_EQ(em(camada, x, y), v) << c.nome;
    std::size_t zeros = 0;
    for (const Bytes* b : camadas) zeros += static_cast<std::size_t>(std::ranges::count(*b, 0));
    // Counting zeros over all three layers shows that nothing else was written: a whole queen
    // leaves 16384 - 2 = 16382.
    EXPECT_EQ(zeros, 8192 + 4096 + 4096 - c.marcas.size()) << c.nome;
    EXPECT_EQ(r.avisos, c.avisos) << c.nome;
  }

  Imagem ocupada;
  ocupada.amarela(0, 2, 2);
  ocupada.i16("MeMode", 1);
  EXPECT_EQ(ocupada.construir().vida.superficie, Bytes(8192, 0));
}

TEST(Vida, ErrosDaImagem) {
  // A missing count, a short column of a list in use, and a missing yellow-ant value.
  save::LayoutSave sem_indice{0, {{"AlistX", 0, 1, std::nullopt}}};
  const ImagemSave a = ImagemSave::nova(sem_indice, {}).value();
  EXPECT_EQ(Vida::construir(a).error(), "block ListIndexA does not exist in the layout");

  Imagem im;
  im.i16("ListIndexA", 1);
  // The intact image builds with the count at 1, so the failures below come from the altered
  // layout.
  EXPECT_TRUE(Vida::construir(im.imagem()));
  save::LayoutSave l;
  // Each block is declared again as single bytes, so changing a count by one changes the size by
  // one byte, and the total is just the sum of the counts.
  for (const auto& b : im.imagem().blocos())
    l.blocos.push_back({b.simbolo, b.tamanho, 1, std::nullopt});
  l.blocos[4].count = 7;  // AlistT
  l.blocos.pop_back();    // MeBase
  for (const auto& b : l.blocos) l.total_bytes += b.count;
  Bytes bytes(l.total_bytes, 0);
  // The count must be above 0 here, because the short column is reported only for a list in use.
  bytes[0] = 1;  // ListIndexA
  const ImagemSave curta = ImagemSave::nova(l, bytes).value();
  EXPECT_EQ(Vida::construir(curta).error(), "block AlistT has 7 bytes; expected 8");
  // With the list empty again the short AlistT no longer stops the run, which gets as far as the
  // yellow ant and its missing MeBase.
  bytes[0] = 0;
  EXPECT_EQ(Vida::construir(ImagemSave::nova(l, bytes).value()).error(),
            "block MeBase does not exist in the layout");
}

}  // namespace
