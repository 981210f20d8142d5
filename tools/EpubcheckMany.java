// Developer check beside epub_check: epubcheck's verdict on many books in one Java run (starting
// Java once per book takes far longer than the checks). For each BOOK.epub named on the command
// line, BOOK.epubcheck receives epubcheck's messages and a last line "RESULT n" (0: no message).
//   java -cp /usr/share/java/epubcheck.jar tools/EpubcheckMany.java BOOK.epub ...
import com.adobe.epubcheck.api.EpubCheck;
import com.adobe.epubcheck.util.DefaultReportImpl;
import java.io.*;
public class EpubcheckMany {
  public static void main(String[] args) throws Exception {
    PrintStream savedErr = System.err, savedOut = System.out;
    for (String name : args) {
      File out = new File(name.replaceAll("\\.epub$", "") + ".epubcheck");
      try (PrintStream to = new PrintStream(new FileOutputStream(out), true, "UTF-8")) {
        System.setErr(to);
        System.setOut(to);
        EpubCheck check = new EpubCheck(new File(name), new DefaultReportImpl(name));
        int result = check.doValidate();
        to.println("RESULT " + result);
      } finally {
        System.setErr(savedErr);
        System.setOut(savedOut);
      }
      System.out.println(name);
    }
  }
}
