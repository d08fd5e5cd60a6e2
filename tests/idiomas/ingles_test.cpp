// The built-in English table: every key of the UI with exactly its parameters, and the shipped
// file's form (flat object of texts, CRLF line ends, no repeated member).

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/embutido.hpp"
#include "base/json.hpp"
#include "idiomas/idiomas.hpp"

namespace {

namespace idiomas = engine::idiomas;
namespace json = engine::json;

// Pairs a key of the table with the parameter names its English text must use. The list below is
// the expected side of two tests that work together: one looks up each listed key in the loaded
// language and compares parameters, the other walks the embedded JSON and refuses a key that isn't
// listed. A new UI text therefore needs an entry here as well as in the JSON, and both counts, 202
// and 203, must go up with it.
struct ChaveUi {
  const char* chave;
  // Names without braces, in whatever order reads best: the comparison goes through a set, so
  // order and repetition don't count. An empty list means the text must hold no placeholder.
  std::vector<std::string> parametros;
};

// Every key of the built-in table, by group, with the parameters its text uses.
const std::vector<ChaveUi> chaves_ui = {
    {"launcher.titulo_janela", {}},
    {"launcher.subtitulo", {"versao"}},
    {"launcher.status.configuracao", {"arquivo"}},
    {"launcher.status.inicial", {}},
    {"launcher.status.idioma", {"idioma"}},
    {"launcher.status.sem_pasta_usuario", {}},
    {"launcher.status.salva", {"arquivo"}},
    {"launcher.status.nao_salvou", {"erro"}},
    {"launcher.status.config_ignorada", {"erro"}},
    {"launcher.status.pasta_da_config", {}},
    {"launcher.erro.janela", {}},
    {"launcher.erro.linha", {"erro"}},
    {"launcher.erro.pasta_jogo", {"motivo"}},
    {"launcher.erro.sem_save", {}},
    {"launcher.erro.sem_seletor", {}},
    {"launcher.erro.dialogo", {"erro"}},
    {"launcher.erro.arrastado", {"arquivo"}},
    {"launcher.erro.aspas", {}},
    {"launcher.dialogo.todos_arquivos", {}},
    {"launcher.dialogo.pasta_jogo", {}},
    {"launcher.dialogo.pasta_mods", {}},
    {"launcher.dialogo.save", {}},
    {"launcher.dialogo.filtro_save", {}},
    {"launcher.dialogo.soundfont", {}},
    {"launcher.dialogo.filtro_soundfont", {}},
    {"launcher.dialogo.win_ini", {}},
    {"launcher.dialogo.filtro_win_ini", {}},
    {"launcher.botao.procurar", {}},
    {"launcher.botao.jogar", {}},
    {"launcher.botao.salvar", {}},
    {"launcher.botao.sair", {}},
    {"launcher.secao.jogo", {}},
    {"launcher.secao.inicio", {}},
    {"launcher.secao.video", {}},
    {"launcher.secao.som", {}},
    {"launcher.secao.mods", {}},
    {"launcher.secao.preferencias", {}},
    {"launcher.secao.linha", {}},
    {"launcher.inicio.abertura", {}},
    {"launcher.inicio.novo_jogo", {}},
    {"launcher.inicio.save", {}},
    {"launcher.rotulo.tipo", {}},
    {"launcher.rotulo.arquivo", {}},
    {"launcher.rotulo.resolucao", {}},
    {"launcher.rotulo.escala", {}},
    {"launcher.rotulo.janela", {}},
    {"launcher.rotulo.driver", {}},
    {"launcher.rotulo.sintetizador", {}},
    {"launcher.rotulo.soundfont", {}},
    {"launcher.rotulo.pasta", {}},
    {"launcher.tipo.rapido", {}},
    {"launcher.tipo.completo", {}},
    {"launcher.tipo.experimental", {}},
    {"launcher.tipo.tutorial", {}},
    {"launcher.opcao.padrao", {}},
    {"launcher.opcao.maxima", {}},
    {"launcher.opcao.outra", {}},
    {"launcher.perfil.vga", {}},
    {"launcher.perfil.svga256", {}},
    {"launcher.perfil.s3_dosbox", {}},
    {"launcher.sintetizador.simples", {}},
    {"launcher.sintetizador.fm", {}},
    {"launcher.sintetizador.soundfont", {}},
    {"launcher.caixa.moldura", {}},
    {"launcher.caixa.som", {}},
    {"launcher.caixa.preferencias", {}},
    {"launcher.caixa.velocidades", {}},
    {"launcher.caixa.lenta_sem_foco", {}},
    {"launcher.caixa.mostrar_launcher", {}},
    {"launcher.mods.nenhum", {"pasta"}},
    {"launcher.mods.mais", {"n"}},
    {"launcher.win_ini.escolhido", {}},
    {"launcher.win_ini.auto", {"arquivo"}},
    {"launcher.win_ini.nenhum", {}},
    {"launcher.dica.jogo", {}},
    {"launcher.dica.save", {}},
    {"launcher.dica.janela", {}},
    {"launcher.dica.soundfont", {}},
    {"launcher.dica.mods", {}},
    {"launcher.dica.win_ini", {}},
    {"launcher.validacao.sem_pasta", {}},
    {"launcher.validacao.nao_encontrada", {}},
    {"launcher.validacao.nao_e_pasta", {}},
    {"launcher.validacao.faltam", {"arquivos"}},
    {"launcher.validacao.ok", {}},
    {"launcher.validacao.ok_sem", {"partes"}},
    {"launcher.validacao.parte.sons", {}},
    {"launcher.validacao.parte.cursores", {}},
    {"launcher.validacao.parte.ajuda", {}},
    {"launcher.validacao.parte.fontes", {}},
    {"cli.erro.falta_valor", {"opcao"}},
    {"cli.erro.escala", {"opcao"}},
    {"cli.erro.tipo", {"opcao", "valor"}},
    {"cli.erro.save_e_novo_jogo", {}},
    {"cli.erro.tamanho", {"opcao"}},
    {"cli.erro.numero", {"opcao"}},
    {"cli.erro.escolha", {"opcao", "valor", "validos"}},
    {"cli.erro.acao", {"acao"}},
    {"cli.erro.desconhecida", {"opcao"}},
    {"cli.erro.precisa_partida", {}},
    {"cli.erro.semente", {}},
    {"cli.ajuda", {"versao"}},
    {"programa.erro", {"erro"}},
    {"programa.erro_interno", {"erro"}},
    {"programa.sem_jogo", {}},
    {"programa.registro", {"arquivo"}},
    {"programa.config_ignorada", {"erro"}},
    {"programa.config_guardada", {"arquivo"}},
    {"programa.mod_carregado", {"nome", "versao"}},
    {"programa.arquivo_do_jogo", {"arquivo"}},
    {"programa.arquivo_de_dados", {"arquivo"}},
    {"jogo.titulo.velocidade.0", {}},
    {"jogo.titulo.velocidade.1", {}},
    {"jogo.titulo.velocidade.2", {}},
    {"jogo.titulo.velocidade.3", {}},
    {"jogo.titulo.pausado", {}},
    {"jogo.titulo.autotrack", {}},
    {"jogo.partida_iniciada", {"situacao"}},
    {"jogo.erro.load", {"erro"}},
    {"jogo.erro.salvar", {"erro"}},
    {"jogo.erro.sem_nome_livre", {}},
    {"dialogo.arquivo_nao_encontrado", {"nome"}},
    {"dialogo.pasta_nao_encontrada", {"pasta"}},
    {"dialogo.pasta_somente_leitura", {"pasta"}},
    {"dialogo.arquivo_somente_leitura", {"nome"}},
    {"dialogo.nao_e_arquivo", {"nome"}},
    {"dialogo.substituir", {"nome"}},
    {"jogo.preferencias.do_win_ini", {"arquivo"}},
    {"jogo.preferencias.gravadas", {"arquivo"}},
    {"jogo.preferencias.erro", {"erro"}},
    {"jogo.preferencias.sem_pasta", {"erro"}},
    {"jogo.preferencias.invalido", {"arquivo", "erro"}},
    {"jogo.som.soundfont", {"arquivo"}},
    {"jogo.som.soundfont_erro", {"erro"}},
    {"jogo.som.sem_soundfont", {}},
    {"jogo.som.fm_erro", {"erro"}},
    {"jogo.som.desligado", {"erro"}},
    {"jogo.moldura.sem_teste_de_clique", {"erro"}},
    {"mods.script_desligado", {"nome"}},
    {"mods.script_desligado_log", {"erro"}},
    {"mods.script_desligado_em", {"gancho", "erro"}},
    {"mods.caminho_de_script", {"arquivo"}},
    {"mods.duplicado", {"nome"}},
    {"mods.nome_com_controle", {"pasta"}},
    {"mods.dependencia_desligada", {"nome", "dependencia"}},
    {"mods.dependencia_ausente", {"nome", "dependencia"}},
    {"mods.dependencia_circular", {"mods"}},
    {"mods.mesclado", {"arquivo", "mods"}},
    {"mods.tecla_do_jogo", {"tecla"}},
    {"mods.menu_na_tecla", {"titulo", "tecla"}},
    {"mods.recusado", {"acao", "motivo"}},
    {"mods.acoes_descartadas", {"n", "maximo"}},
    {"mods.recusa.ja_chove", {}},
    {"mods.recusa.chuva_em_casa", {}},
    {"mods.recusa.nao_chove", {}},
    {"mods.recusa.patch_da_casa", {}},
    {"mods.recusa.casa_a_venda", {}},
    {"mods.recusa.sem_adultos", {}},
    {"mods.recusa.revoada_armada", {}},
    {"mods.recusa.sem_reprodutores", {}},
    {"mods.recusa.patch_fora", {}},
    {"mods.recusa.gato", {}},
    {"mods.recusa.aranha", {}},
    {"mods.recusa.leao_em_casa", {}},
    {"mods.recusa.leao_sem_lugar", {"x", "y"}},
    {"mods.recusa.so_tutorial", {}},
    {"mods.recusa.jogo_acabou", {}},
    {"mods.recusa.mesmo_patch", {}},
    {"mods.recusa.troca_recusada", {"id"}},
    {"mods.lateral.ignorado", {"arquivo", "motivo"}},
    {"mods.lateral.formato", {}},
    {"mods.lateral.outra_gravacao", {"tempo", "tempo_save"}},
    {"mods.lateral.sem_mods", {}},
    {"lua.limite", {"instrucoes", "ms"}},
    {"lua.plano", {"plano"}},
    {"lua.cor", {"cor"}},
    {"lua.velocidade", {"valor"}},
    {"lua.cheiro", {"cheiro"}},
    {"lua.acoes_demais", {"maximo"}},
    {"lua.patch_fora", {"funcao", "x", "y"}},
    {"lua.fora_da_faixa", {"funcao", "nome", "min", "max", "valor"}},
    {"lua.terminar_jogo", {"resultado"}},
    {"lua.tecla.vazia", {}},
    {"lua.tecla.modificador", {"modificador"}},
    {"lua.tecla.invalida", {"tecla"}},
    {"lua.mensagem.vazia", {}},
    {"lua.mensagem.duracao", {"duracao"}},
    {"lua.aleatorio.vazio", {"de", "ate"}},
    {"lua.casta.reprodutores", {"casta"}},
    {"lua.casta.adultos", {"casta"}},
    {"lua.triangulo.negativo", {"funcao"}},
    {"lua.triangulo.soma", {"funcao"}},
    {"lua.salvar.grande", {"tamanho", "maximo"}},
    {"lua.salvar.profundidade", {"maximo"}},
    {"lua.salvar.numero", {"numero"}},
    {"lua.salvar.texto_utf8", {}},
    {"lua.salvar.chave_utf8", {}},
    {"lua.salvar.tabela", {}},
    {"lua.salvar.valor", {"tipo"}},
    {"lua.menu.sem_tecla", {}},
    {"lua.menu.itens", {"maximo", "n"}},
    {"lua.traduzir.params", {}},
};

// The placeholder names of a text, read the way `formatar` reads them.
std::set<std::string> nomes_de_parametros(std::string_view t) {
  // A set, because a text may use the same placeholder twice and still has just one parameter of
  // that name.
  std::set<std::string> r;
  // The loop has no step of its own: each branch moves i past exactly what it consumed, two
  // characters for a doubled brace, the whole placeholder, or one plain character.
  for (std::size_t i = 0; i < t.size();) {
    const char c = t[i];
    // Doubled braces must be tested before a placeholder, since they stand for one literal brace.
    // In "({{nome = valor}})" both pairs are skipped and no name comes out, which is why
    // lua.traduzir.params is listed with no parameters. The bound on i + 1 keeps a brace at the
    // very end from reading past the text.
    if ((c == '{' || c == '}') && i + 1 < t.size() && t[i + 1] == c) {
      i += 2;
    } else if (c == '{' && t.find('}', i + 1) != std::string_view::npos) {
      // For "{arquivo} (merged with the mods {mods})", i is 0 and fim is 8, so the name is the 7
      // characters from 1, "arquivo". Scanning resumes at 9 and later finds "mods".
      const auto fim = t.find('}', i + 1);
      r.emplace(t.substr(i + 1, fim - i - 1));
      i = fim + 1;
    } else {
      // Also taken by a lone closing brace and by an opening one with nothing to close it; both
      // count as plain text.
      ++i;
    }
  }
  return r;
}

// Goes from the list to the loaded table: each key must exist, have a non-empty text and use
// exactly the listed parameters. Keys present only in the table go unnoticed here; the test of the
// embedded file catches those.
TEST(TabelaIngles, CadaChaveTemSeuTextoComSeusParametros) {
  // Pins the length of the list, so that an entry dropped by accident fails here instead of
  // quietly leaving its key unchecked.
  ASSERT_EQ(chaves_ui.size(), 202u);
  const auto ingles = idiomas::Idioma::ingles();
  // Captured around the whole loop because looking up a key that exists should print nothing; the
  // final expectation compares the output with an empty string.
  testing::internal::CaptureStderr();
  for (const auto& [chave, parametros] : chaves_ui) {
    // Adds the key to each failure message inside the loop, which would otherwise show only the
    // differing values.
    SCOPED_TRACE(chave);
    // Fatal, so a missing key stops the test before its text is requested and the checks below
    // judge a fallback.
    ASSERT_TRUE(ingles->tem_texto(chave));
    const std::string_view texto = ingles->texto(chave);
    EXPECT_FALSE(texto.empty());
    // Set equality fails both ways, on a listed parameter the text doesn't use and on a
    // placeholder that isn't listed. A misspelt name in the text fails on both counts.
    EXPECT_EQ(nomes_de_parametros(texto),
              std::set<std::string>(parametros.begin(), parametros.end()));
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Goes the other way, from the raw embedded JSON to the list, and checks the bytes too. With the
// member count it closes the gap: 203 distinct members less "_comentario" leave 202 keys, each of
// which must be in the list.
TEST(TabelaIngles, ArquivoEmbutidoEhUmObjetoPlanoDeTextos) {
  const std::string_view texto = engine::embutido::en_json;
  // Strict reading refuses a repeated member, which a data file would silently collapse.
  const auto doc = json::analisar_texto(texto);
  // Fatal because doc is dereferenced next; the parser's own error becomes the failure message.
  ASSERT_TRUE(doc.has_value()) << doc.error();
  const json::Json& valor = doc->valor();
  ASSERT_TRUE(valor.is_object());
  // The 202 UI keys plus "_comentario", which is a note inside the file and so has no entry in the
  // list.
  EXPECT_EQ(valor.size(), 203u);
  ASSERT_TRUE(valor.contains("_comentario"));
  std::set<std::string> esperadas;
  for (const auto& c : chaves_ui) esperadas.emplace(c.chave);
  for (const auto& [chave, v] : valor.items()) {
    // Applies to "_comentario" as well. Requiring a string for each member is what keeps the
    // object flat: a nested group such as "launcher": {...} would fail here.
    EXPECT_TRUE(v.is_string()) << chave;
    EXPECT_TRUE(chave == "_comentario" || esperadas.contains(chave)) << "extra key " << chave;
  }
  for (std::size_t i = 0; i < texto.size(); ++i) {
    // The i == 0 test comes first so that a line feed opening the file counts as bare without
    // reading the byte before it.
    const bool lf_sem_cr = texto[i] == '\n' && (i == 0 || texto[i - 1] != '\r');
    // Fatal, so a file saved with LF endings gives one failure at the first offset, not one for
    // each line.
    ASSERT_FALSE(lf_sem_cr) << "LF without CR at " << i;
  }
  // The loop accepts a file whose last line has no ending; this requires the final CRLF.
  EXPECT_TRUE(texto.ends_with("\r\n"));
}

// Compares a few texts word for word, which the key and parameter checks can't do, then tries
// formatting without and with a parameter.
TEST(TabelaIngles, TextosDados) {
  const auto ingles = idiomas::Idioma::ingles();
  EXPECT_EQ(ingles->codigo(), "en");
  // Expected texts are unformatted, so placeholders such as {erro} stay in them. The cases include
  // a newline, backslashes and quotes, which JSON has to escape, and a character outside ASCII, so
  // a mistake in decoding shows up as a difference.
  const std::pair<const char*, const char*> casos[] = {
      {"programa.erro", "error: {erro}"},
      {"mods.mesclado", "{arquivo} (merged with the mods {mods})"},
      {"jogo.titulo.pausado", ", paused"},
      {"launcher.status.nao_salvou", "Could not save: {erro}"},
      {"jogo.titulo.velocidade.0", "slow"},
      {"jogo.titulo.velocidade.1", "normal"},
      {"jogo.titulo.velocidade.2", "fast"},
      {"jogo.titulo.velocidade.3", "ultra"},
      {"programa.erro_interno", "Internal error in Myrkol Vantel:\n{erro}"},
      {"lua.triangulo.negativo", "{funcao}: the three values must be numbers \u2265 0"},
      {"launcher.dica.jogo", "E.g. C:\\Kelvo\\BRESKO (or drag the folder onto this window)"},
      {"mods.lateral.sem_mods", "no \"mods\""},
  };
  for (const auto& [chave, texto] : casos) EXPECT_EQ(ingles->texto(chave), texto) << chave;
  // Literal braces survive as single ones once formatted.
  EXPECT_EQ(ingles->traduzir("lua.traduzir.params"),
            "traduzir: the parameters must be a table with text keys ({nome = valor})");
  // Only the two ends of the long help text are checked: the start proves that {versao} was
  // replaced by 1.0.0, the end that the text isn't cut short. The options in between can change
  // without touching this test.
  const std::string ajuda = ingles->traduzir_com("cli.ajuda", {{"versao", "1.0.0"}});
  EXPECT_TRUE(ajuda.starts_with("Myrkol Vantel 1.0.0")) << ajuda;
  EXPECT_TRUE(ajuda.ends_with("Languages and mods: see README.md.")) << ajuda;
}

}  // namespace
