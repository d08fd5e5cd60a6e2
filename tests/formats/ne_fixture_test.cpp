// NE executables written by the fixture read back: resources, group cursors and data segments.

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixture/ne.hpp"
#include "formats/ne.hpp"

namespace {

namespace ne = engine::formats::ne;
using fixture::ExecutavelNe;

engine::Bytes bytes_de_teste(std::size_t n, std::uint8_t semente) {
  engine::Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(semente + i * 7 + i / 13);
  return b;
}

// The key a group cursor is stored under; also the name of a written resource (same variant).
std::string nome_do_id(const ne::IdNe& id) {
  if (const auto* n = std::get_if<std::uint16_t>(&id)) return fmt::format("#{}", *n);
  return std::get<std::string>(id);
}

// The resources come back in table order (one block per type, in order of first appearance),
// with their type, name and bytes padded to whole alignment units.
TEST(NeFixture, RecursosVoltamEmOrdemDaTabela) {
  ExecutavelNe exe;
  exe.recursos = {
      {0x800A, std::uint16_t{7}, bytes_de_teste(33, 1)},
      {0x8006, std::string("MENU_PRINCIPAL"), bytes_de_teste(5, 2)},
      {0x800A, std::string("TABELA"), bytes_de_teste(16, 3)},
      {0x8006, std::uint16_t{0x7FFF}, bytes_de_teste(1, 4)},
      {0x800A, std::uint16_t{0}, bytes_de_teste(100, 5)},
  };
  const std::vector<std::size_t> ordem = {0, 2, 4, 1, 3};
  for (std::uint16_t alinhamento : std::vector<std::uint16_t>{0, 1, 4, 9}) {
    exe.alinhamento_recursos = alinhamento;
    auto bytes = fixture::escrever_ne(exe);
    auto r = ne::recursos(bytes);
    ASSERT_TRUE(r.has_value()) << r.error();
    ASSERT_EQ(r->size(), ordem.size());
    auto unidade = std::size_t{1} << alinhamento;
    for (std::size_t i = 0; i < ordem.size(); ++i) {
      const auto& escrito = exe.recursos[ordem[i]];
      const auto& lido = (*r)[i];
      auto caso = fmt::format("shift {} entry {}", alinhamento, i);
      EXPECT_EQ(lido.tipo, escrito.tipo & 0x7FFF) << caso;
      EXPECT_EQ(nome_do_id(lido.nome), nome_do_id(escrito.nome)) << caso;
      ASSERT_EQ(lido.dados.size(), (escrito.dados.size() + unidade - 1) / unidade * unidade)
          << caso;
      EXPECT_TRUE(std::equal(escrito.dados.begin(), escrito.dados.end(), lido.dados.begin()))
          << caso;
    }
  }
}

TEST(NeFixture, TabelaSemRecursosDaListaVazia) {
  auto r = ne::recursos(fixture::escrever_ne({}));
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_TRUE(r->empty());
}

void espera_cursor(const ne::CursorNe& lido, const fixture::CursorEscrito& escrito,
                   const std::string& caso) {
  EXPECT_EQ(lido.ponto_quente_x, escrito.ponto_quente_x) << caso;
  EXPECT_EQ(lido.ponto_quente_y, escrito.ponto_quente_y) << caso;
  EXPECT_EQ(lido.largura, escrito.largura) << caso;
  EXPECT_EQ(lido.altura, escrito.altura) << caso;
  EXPECT_EQ(lido.mascara_and, escrito.mascara_and) << caso;
  EXPECT_EQ(lido.mascara_xor, escrito.mascara_xor) << caso;
}

// Group cursors named by text and by number give back the masks they were written with, for
// widths that fill their 4-byte rows and widths that leave padding, with both colour-table forms.
TEST(NeFixture, CursoresPorNomeEPorNumero) {
  struct Caso {
    fixture::IdRecursoNe nome;
    std::uint16_t id;
    std::size_t largura, altura;
    std::uint32_t cores;
  };
  const std::vector<Caso> casos = {
      {std::string("SETA"), 1, 32, 32, 2}, {std::uint16_t{5}, 2, 32, 32, 0},
      {std::string("MAO"), 3, 16, 16, 2},  {std::uint16_t{300}, 4, 20, 24, 0},
      {std::string("Pa"), 5, 33, 8, 2},    {std::uint16_t{0x7FFF}, 6, 1, 1, 2},
  };
  ExecutavelNe exe;
  exe.segmentos.push_back({bytes_de_teste(10, 9)});
  std::vector<fixture::CursorEscrito> cursores;
  for (std::size_t i = 0; i < casos.size(); ++i) {
    const auto& c = casos[i];
    auto cursor = fixture::cursor_de_teste(c.largura, c.altura, static_cast<std::uint32_t>(i + 11));
    cursor.cores = c.cores;
    fixture::adicionar_cursor(exe, c.nome, c.id, cursor);
    cursores.push_back(cursor);
  }
  // A group whose image is missing is skipped; an empty group too.
  exe.recursos.push_back(
      {fixture::kTipoNeGrupoCursor, std::string("ORFAO"),
       fixture::recurso_grupo_cursor(std::vector<std::uint16_t>{99}, cursores[0])});
  exe.recursos.push_back({fixture::kTipoNeGrupoCursor, std::string("VAZIO"),
                          fixture::recurso_grupo_cursor({}, cursores[0])});

  auto r = ne::cursores(fixture::escrever_ne(exe));
  ASSERT_TRUE(r.has_value()) << r.error();
  EXPECT_EQ(r->size(), casos.size());
  for (std::size_t i = 0; i < casos.size(); ++i) {
    auto chave = nome_do_id(casos[i].nome);
    auto it = r->find(chave);
    ASSERT_NE(it, r->end()) << chave;
    espera_cursor(it->second, cursores[i], chave);
  }
}

TEST(NeFixture, CursorDeQuatroBitsFalhaAChamada) {
  ExecutavelNe exe;
  auto cursor = fixture::cursor_de_teste(32, 32, 1);
  fixture::adicionar_cursor(exe, std::string("BOM"), 1, cursor);
  cursor.bits_por_pixel = 4;
  fixture::adicionar_cursor(exe, std::string("RUIM"), 2, cursor);
  auto r = ne::cursores(fixture::escrever_ne(exe));
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error(), "cursor with 4 bits per pixel");
}

// Data segments slice back to the bytes written, whatever the alignment (a 65,536-byte segment is
// stored with length 0); a segment without data in the file and numbers outside the table fail
// with their messages.
TEST(NeFixture, SegmentosDeDadosVoltamFatiados) {
  for (std::uint16_t alinhamento : std::vector<std::uint16_t>{0, 4, 9}) {
    ExecutavelNe exe;
    exe.alinhamento_segmentos = alinhamento;
    exe.segmentos = {{bytes_de_teste(1, 1)},
                     {bytes_de_teste(300, 2)},
                     {bytes_de_teste(40, 3), true},
                     {bytes_de_teste(17, 4)},
                     {bytes_de_teste(0x10000, 5)}};
    auto cursor = fixture::cursor_de_teste(32, 32, 3);
    fixture::adicionar_cursor(exe, std::string("SETA"), 1, cursor);
    auto bytes = fixture::escrever_ne(exe);
    auto caso = fmt::format("shift {}", alinhamento);
    for (std::uint16_t n : std::vector<std::uint16_t>{1, 2, 4, 5}) {
      auto s = ne::segmento(bytes, n);
      ASSERT_TRUE(s.has_value()) << caso << " segment " << n << ": " << s.error();
      const auto& escrito = exe.segmentos[n - 1].dados;
      EXPECT_TRUE(std::equal(s->begin(), s->end(), escrito.begin(), escrito.end()))
          << caso << " segment " << n;
    }
    auto sem = ne::segmento(bytes, 3);
    ASSERT_FALSE(sem.has_value());
    EXPECT_EQ(sem.error(), "segment 3 has no data in the file");
    for (std::uint16_t n : std::vector<std::uint16_t>{0, 6, 0xFFFF}) {
      auto fora = ne::segmento(bytes, n);
      ASSERT_FALSE(fora.has_value()) << n;
      EXPECT_EQ(fora.error(), fmt::format("segment {} does not exist (the executable has 5)", n));
    }
    // The cursors are still found beside the segments.
    auto c = ne::cursores(bytes);
    ASSERT_TRUE(c.has_value()) << c.error();
    ASSERT_EQ(c->count("SETA"), 1u);
    espera_cursor(c->at("SETA"), cursor, caso);
  }
}

// Cut at every length and with random bytes changed, an executable goes through every reader with
// a value or an error; slices handed back always lie inside the bytes given.
TEST(NeFixture, BytesCortadosOuAlteradosNaoQuebramOLeitor) {
  ExecutavelNe exe;
  exe.segmentos = {{bytes_de_teste(24, 1)}, {bytes_de_teste(8, 2), true}, {bytes_de_teste(30, 3)}};
  fixture::adicionar_cursor(exe, std::string("SETA"), 1, fixture::cursor_de_teste(32, 32, 1));
  fixture::adicionar_cursor(exe, std::uint16_t{7}, 2, fixture::cursor_de_teste(16, 16, 2));
  exe.recursos.push_back({0x8006, std::string("MENU"), bytes_de_teste(9, 4)});
  const auto original = fixture::escrever_ne(exe);

  auto dentro = [](engine::formats::Span fatia, const engine::Bytes& b) {
    return fatia.empty() ||
           (fatia.data() >= b.data() && fatia.data() + fatia.size() <= b.data() + b.size());
  };
  auto confere = [&](const engine::Bytes& b) {
    if (auto r = ne::recursos(b)) {
      for (const auto& rec : *r) ASSERT_TRUE(dentro(rec.dados, b));
    }
    if (auto c = ne::cursores(b)) {
      for (const auto& [nome, cursor] : *c) {
        ASSERT_EQ(cursor.mascara_and.size(), cursor.largura * cursor.altura);
        ASSERT_EQ(cursor.mascara_xor.size(), cursor.largura * cursor.altura);
      }
    }
    for (std::uint16_t n = 0; n <= 4; ++n) {
      if (auto s = ne::segmento(b, n)) {
        ASSERT_TRUE(dentro(*s, b));
      }
    }
  };
  for (std::size_t n = 0; n <= original.size(); ++n) {
    confere(engine::Bytes(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(n)));
  }
  std::mt19937 gerador(7);
  for (int i = 0; i < 2000; ++i) {
    auto b = original;
    auto trocas = 1 + gerador() % 4;
    for (unsigned k = 0; k < trocas; ++k) {
      // Most changes go to the headers and tables, where they matter.
      auto limite = gerador() % 2 == 0 ? std::min<std::size_t>(b.size(), 0x200) : b.size();
      b[gerador() % limite] = static_cast<std::uint8_t>(gerador());
    }
    confere(b);
  }
}

}  // namespace
