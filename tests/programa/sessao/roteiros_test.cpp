// Whole scripts of mouse and keys through the main loop: the same script twice gives the same
// saved files and log; random mouse streams over saves with hostile blocks stay in bounds.

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "formats/save.hpp"
#include "programa/sessao/apoio.hpp"
#include "sessao/dialogos.hpp"
#include "sessao/mini_mapa.hpp"

namespace {

using apoio::apertar;
using apoio::mover;
using apoio::Roteiro;
using apoio::soltar;
using programa::sessao::Sessao;
namespace fs = std::filesystem;

std::string ler(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Clicks and a drag on the edit view, the mini map opened and dragged, a pick-mode toggle, then
// the Save shortcut with --salvar.
std::pair<std::string, std::string> jogar_roteiro(const fs::path& arquivo) {
  Sessao s = apoio::sessao();
  const auto b = programa::sessao::botao_do_mini_mapa(s);
  const std::int32_t bx = (b->x0 + b->x1) / 2, by = (b->y0 + b->y1) / 2;
  const auto [cx, cy] = apoio::ponto_da_celula(s, s.partida.vista.x + 3, s.partida.vista.y + 2);
  Roteiro r;
  r.em(0, apertar(cx, cy))
      .em(40, soltar(cx, cy))
      .em(500, apertar(cx + 32, cy + 16, 2))
      .em(520, soltar(cx + 32, cy + 16))
      .em(700, apertar(cx, cy))
      .em(720, mover(cx + 40, cy + 20, SDL_BUTTON_LMASK))
      .em(760, soltar(cx + 40, cy + 20))
      .em(1200, apertar(bx, by))
      .em(1240, soltar(bx, by));
  // Where the mini map opens, from a session of its own: a drag on its map, then a press
  // outside closes it.
  std::int32_t mx = 0, my = 0;
  {
    Sessao outra = apoio::sessao();
    testing::internal::CaptureStdout();
    programa::sessao::abrir_mini_mapa_em(outra, bx, by);
    testing::internal::GetCapturedStdout();
    const std::int32_t borda = outra.mini_mapa.config.moldura.largura_borda;
    mx = outra.mini_mapa.janela.x0 + borda + 30;
    my = outra.mini_mapa.janela.y0 + borda + 20;
  }
  r.em(1260, apertar(mx, my))
      .em(1270, mover(mx + 20, my + 10, SDL_BUTTON_LMASK))
      .em(1280, soltar(mx + 20, my + 10))
      .em(1300, apertar(2, 430))
      .em(1310, soltar(2, 430));
  r.em(1400, apoio::tecla(SDLK_F1, KMOD_LSHIFT)).em(1420, apoio::tecla(SDLK_F1, KMOD_LSHIFT));
  r.em(1600, apoio::tecla(SDLK_s, KMOD_LCTRL));
  auto o = apoio::opcoes(2000);
  o.salvar = arquivo;
  r.altura_barra = s.barra.altura_bloco();
  testing::internal::CaptureStdout();
  const auto feito =
      programa::ajuda_ui::laco_principal(s, "Myrkol - teste", o, false, r.ambiente());
  std::string saida = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(feito) << (feito ? "" : feito.error());
  return {saida, ler(arquivo)};
}

TEST(Roteiros, MesmoRoteiroMesmosArquivos) {
  fixture::PastaTemporaria pasta;
  const auto a = jogar_roteiro(pasta.caminho() / "a.myk");
  const auto b = jogar_roteiro(pasta.caminho() / "b.myk");
  ASSERT_FALSE(a.second.empty()) << a.first;
  EXPECT_EQ(a.second, b.second);
  // The log differs only in the saved file's name.
  std::string sa = a.first, sb = b.first;
  const std::string na = (pasta.caminho() / "a.myk").string();
  const std::string nb = (pasta.caminho() / "b.myk").string();
  sa.replace(sa.find(na), na.size(), nb);
  EXPECT_EQ(sa, sb);
  for (const char* l : {"single click at", "double click at", "mini map opened", "mini map closed",
                        "help mode on", "help mode off", " Saved correctly"})
    EXPECT_NE(a.first.find(l), std::string::npos) << l << "\n" << a.first;
}

// A save made by the program with one block set to a hostile value, loaded; random mouse and key
// streams then keep the view inside its plane and the game running.
TEST(Roteiros, FluxosAleatoriosEmSavesHostis) {
  fixture::PastaTemporaria pasta;
  const fs::path base = pasta.caminho() / "base.myk";
  {
    Sessao s = apoio::sessao();
    ASSERT_TRUE(programa::sessao::dados_do_save(s, base));
  }
  const auto layout = engine::formats::save::ler_layout(fixture::pasta_data() / "save_layout.json");
  ASSERT_TRUE(layout);
  struct Hostil {
    const char* bloco;
    std::vector<std::uint8_t> valor;
  };
  const std::vector<Hostil> hostis{{"MapPlane", {9, 0}},
                                   {"CurExpTool", {99, 0}},
                                   {"MapPnt", {0x30, 0x75, 0xF0, 0xD8}},
                                   {"YMapPnt", {0xFF, 0x7F, 0x00, 0x80}},
                                   {"AMapPnt", {0x00, 0x80, 0xFF, 0x7F}},
                                   {"MapMode", {0xFF, 0x7F}}};
  std::mt19937 sorteio(7);
  for (const Hostil& h : hostis) {
    std::string bytes = ler(base);
    auto imagem =
        engine::formats::save::ImagemSave::nova(*layout, engine::Bytes(bytes.begin(), bytes.end()));
    ASSERT_TRUE(imagem);
    auto bloco = imagem->bloco_mut(h.bloco);
    ASSERT_TRUE(bloco) << h.bloco;
    for (std::size_t i = 0; i < h.valor.size() && i < bloco->size(); ++i) (*bloco)[i] = h.valor[i];
    const fs::path arquivo = pasta.caminho() / (std::string(h.bloco) + ".myk");
    fixture::gravar(arquivo, engine::Bytes(imagem->bytes().begin(), imagem->bytes().end()));
    auto s = apoio::mundo().nova(apoio::carregar(arquivo));
    if (!s) continue;  // refused with its message: nothing to drive
    Roteiro r;
    std::uniform_int_distribution<std::int32_t> px(-20, 660), py(-20, 460), tipo(0, 9);
    for (std::int64_t t = 0; t < 3000; t += 7) {
      const std::int32_t x = px(sorteio), y = py(sorteio);
      switch (tipo(sorteio)) {
        case 0:
        case 1:
          r.em(t, apertar(x, y, static_cast<Uint8>(1 + tipo(sorteio) % 2)));
          break;
        case 2:
          r.em(t, apertar(x, y, 1, SDL_BUTTON_RIGHT));
          break;
        case 3:
        case 4:
          r.em(t, soltar(x, y, tipo(sorteio) % 2 ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT));
          break;
        case 5:
          r.em(t, apoio::tecla(tipo(sorteio) % 2 ? SDLK_F1 : SDLK_ESCAPE));
          break;
        default:
          r.em(t, mover(x, y, tipo(sorteio) % 2 ? SDL_BUTTON_LMASK : 0));
          break;
      }
    }
    apoio::rodar(*s, r, 3200);
    const auto& v = s->partida.vista;
    EXPECT_GE(v.plano, 1) << h.bloco;
    EXPECT_LE(v.plano, 3) << h.bloco;
    EXPECT_LE(v.x + v.colunas, std::max(v.largura(), v.colunas)) << h.bloco;
    EXPECT_LE(v.y + v.linhas, std::max(64, v.linhas)) << h.bloco;
  }
}

}  // namespace
