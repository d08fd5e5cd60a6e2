// The help window of the synthetic installation, as the session shows it, against committed
// pictures: the contents page, its pop-up with the shadow, the search dialog after Show, and the
// topic chosen there.

#include <gtest/gtest.h>

#include "core/ajuda/ajuda_de_teste.hpp"

namespace {

using namespace teste_ajuda;

TEST(DouradosAjuda, ConteudoPopupBuscaETopicoEscolhido) {
  AjudaNaTela t;
  auto& a = *t.ajuda;
  ASSERT_EQ(a.topico_atual()->titulo, "Contents");
  auto falta = t.comparar("ajuda_conteudo");
  EXPECT_FALSE(falta) << *falta;

  const auto [px, py] = t.salto(aj::kPopup);
  EXPECT_EQ(a.clique(t.fontes(), px, py, false), aj::kTratado);
  ASSERT_TRUE(std::holds_alternative<aj::PopupAberto>(a.aberto));
  falta = t.comparar("ajuda_popup");
  EXPECT_FALSE(falta) << *falta;
  a.clique(t.fontes(), px, py, false);

  // The search button, "a", "n", "t", Return: the dialog after Show.
  const Retangulo busca = a.celula_botao(1);
  a.clique(t.fontes(), busca.x0 + 5, busca.y0 + 5, false);
  for (const char* tecla : {"A", "N", "T", "Return"})
    EXPECT_EQ(a.tecla(t.fontes(), tecla, false, false), aj::kTratado);
  ASSERT_TRUE(std::holds_alternative<aj::EstadoBusca>(a.aberto));
  falta = t.comparar("ajuda_busca");
  EXPECT_FALSE(falta) << *falta;

  a.tecla(t.fontes(), "Return", false, false);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(a.aberto));
  EXPECT_EQ(a.topico_atual()->titulo, "Ants");
  falta = t.comparar("ajuda_topico_escolhido");
  EXPECT_FALSE(falta) << *falta;
  EXPECT_EQ(a.tecla(t.fontes(), "Escape", false, false), aj::kFecharAjuda);
}

}  // namespace
